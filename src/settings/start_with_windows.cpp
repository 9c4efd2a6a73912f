#include "settings/start_with_windows.h"

namespace tovrek::settings {

std::string RunCommandLine(std::string_view exePath) {
  std::string line;
  line.reserve(exePath.size() + 2);
  line.push_back('"');
  line.append(exePath);
  line.push_back('"');
  return line;
}

RunRegistration ApplyStartWithWindows(RunRegistry& registry, int checkValue, std::string_view exePath) {
  switch (checkValue) {
    case 1: {
      const std::string commandLine = RunCommandLine(exePath);
      if (registry.SetRunValue(RunScope::Machine, kRunValueName, commandLine) == kRegistryOk) {
        registry.DeleteRunValue(RunScope::CurrentUser, kRunValueName);
        return RunRegistration::ForAllUsers;
      }
      if (registry.SetRunValue(RunScope::CurrentUser, kRunValueName, commandLine) == kRegistryOk)
        return RunRegistration::ForCurrentUser;
      return RunRegistration::NotRegistered;
    }
    case 0: {
      const auto removed = [](long result) { return result == kRegistryOk || result == kRegistryNotFound; };
      const bool machine = removed(registry.DeleteRunValue(RunScope::Machine, kRunValueName));
      const bool user = removed(registry.DeleteRunValue(RunScope::CurrentUser, kRunValueName));
      return machine && user ? RunRegistration::Removed : RunRegistration::StillRegistered;
    }
    default:
      return RunRegistration::Unchanged;
  }
}

std::string_view RegistrationNotice(RunRegistration outcome) {
  switch (outcome) {
    case RunRegistration::ForCurrentUser:
      return "已为当前用户设置开机自启动（写入全局启动项需要管理员权限）。";
    case RunRegistration::NotRegistered:
      return "无法设置开机自启动：系统拒绝写入启动项。";
    case RunRegistration::StillRegistered:
      return "无法取消开机自启动：删除启动项需要管理员权限，本软件仍会在开机时启动。";
    default:
      return {};
  }
}

bool RegistrationFailed(RunRegistration outcome) {
  return outcome == RunRegistration::NotRegistered || outcome == RunRegistration::StillRegistered;
}

}  // namespace tovrek::settings
