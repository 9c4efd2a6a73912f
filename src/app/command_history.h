#pragma once
// "/history [N]": the last lines of the task history, read from its file by the start that was given the line,
// whether or not the program runs (the file is only read; the running program writes each line in one write).
#include <string_view>

#include "app/command_payload.h"
#include "scheduler/history_file.h"

namespace tovrek::app {

// The answer to what was read from the history at `path` (UTF-8): its lines, oldest first (exit 0); "还没有任务记录"
// when there are none yet (exit 0); "无法读取任务记录：…" when the file cannot be read (exit 3).
Answer HistoryAnswer(const scheduler::HistoryRead& read, std::string_view path);

}  // namespace tovrek::app
