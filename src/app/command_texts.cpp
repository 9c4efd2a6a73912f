// The command line's texts: the usage text, made from the table of switches, and the /status answers.
#include <string>

#include "app/command_line.h"
#include "app/command_switches.h"
#include "scheduler/task_texts.h"

namespace tovrek::app {

using namespace command_switches;

std::string_view UsageText() {
  static const std::string text = [] {
    std::string usage =
        "用法：Tovrek2010.exe [任务 时间] [/cancel] [/postpone 分钟数] [/status] [/hide] [/utf8] [/?]\n";
    usage += "  或：Tovrek2010.exe /history [行数] [/utf8]\n";
    constexpr std::pair<Group, std::string_view> kHeadings[] = {
        {Group::Task, "任务（至多一个，须与一个时间一起给出）："},
        {Group::Time, "时间（至多一个，须与一个任务一起给出）："},
        {Group::Other, "其他："},
    };
    for (const auto& [group, heading] : kHeadings) {
      usage += "\n";
      usage += heading;
      usage += "\n";
      for (const Switch& known : kSwitches) {
        if (known.group != group || known.shown.empty()) continue;
        std::string line = "  " + std::string(known.shown);
        // The meanings line up in one column (the shown forms are counted in characters, not bytes).
        size_t width = 0;
        for (const char c : known.shown) {
          const auto byte = static_cast<unsigned char>(c);
          if ((byte & 0xC0) != 0x80) width += byte >= 0xE0 ? 2 : 1;  // a Chinese character takes two columns
        }
        line.append(width < 19 ? 19 - width : 1, ' ');
        usage += line + std::string(known.meaning) + "\n";
      }
    }
    usage +=
        "\n"
        "参数以 / 或 - 开头，不区分大小写。需要值的参数取紧跟其后的一项为值，含空格的值请用引号括起。\n"
        "新指定的任务会取代正在执行的任务。程序未运行时，本次启动会另行启动程序，把命令交给它，\n"
        "输出它的回答后结束。\n"
        "\n"
        "退出代码：\n"
        "  0  已执行（/status：有任务正在执行）\n"
        "  1  无事可做（/status：没有任务；/cancel：没有可取消的任务）\n"
        "  2  命令行有误，或命令被拒绝\n"
        "  3  正在运行的程序没有回应（/history：无法读取任务记录）\n"
        "\n"
        "示例：\n"
        "  Tovrek2010.exe /shutdown /at 23:00 /daily\n"
        "  Tovrek2010.exe /shutdown /at 18:00 /days 1-5\n"
        "  Tovrek2010.exe /restart /in 5\n"
        "  Tovrek2010.exe /remind \"该休息了\" /at 7:30 /tomorrow\n"
        "  Tovrek2010.exe /status /utf8\n"
        "  Tovrek2010.exe /postpone 10\n"
        "  Tovrek2010.exe /cancel\n"
        "  Tovrek2010.exe /history 50\n";
    return usage;
  }();
  return text;
}

std::string StatusLine(std::string_view actionCaption, std::string_view dueTime, int64_t secondsLeft) {
  const std::string left = scheduler::TimeLeftText(secondsLeft, scheduler::TimeLeftForm::Status);
  std::string line(actionCaption);
  line += ' ';
  line += dueTime;
  line += " 还有 ";
  line += left;
  return line;
}

std::string PostponedLine(int minutes, std::string_view statusLine) {
  return "已推迟 " + std::to_string(minutes) + " 分钟：" + std::string(statusLine);
}

std::string ReplacedLine(std::string_view statusLine, std::string_view oldCaption, std::string_view oldDueTime) {
  std::string line(statusLine);
  line += "（已取代原任务：";
  line += oldCaption;
  line += ' ';
  line += oldDueTime;
  line += "）";
  return line;
}

}  // namespace tovrek::app
