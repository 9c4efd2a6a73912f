#pragma once
// Carrying out the actions that leave the program: a power request, sleep or hibernate, the display or the
// workstation's lock, a program, an address.
#include <string>

#include "system/services.h"
#include "system/task_actions.h"

namespace tovrek::system {

// Carries out `action` with its argument. A power action enables the shutdown privilege first; sleep and
// hibernate return once the machine is awake again. False when the system refused the request or the program or address
// could not be opened (the caller tells the user with FailureText); true for an action that is none of these.
bool CarryOutAction(Power& power, Launcher& launcher, TaskAction action, const std::wstring& argument);

}  // namespace tovrek::system
