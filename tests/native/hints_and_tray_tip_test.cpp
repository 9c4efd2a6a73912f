// Hints of the command column and the tray icon's tip field.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/hints.h"
#include "tray/tray_tip.h"

namespace tovrek {
namespace {

TEST(Hints, OneTextPerCommandButton) {
    const std::vector<std::string_view> expected = {
        "将窗体最小化到系统托盘！",
        "添加您的自定义任务,您可以设置关机、重启、注销、打开程序、打开网页、设置提醒等功能！",
        "可以轻松的把您的计算机时间校对成国际标准时间！",
        "本软件的常用配置：是否开机自启动等！",
        "关于本软件！",
        "退出本软件！",
        "当离开的时候,可以设置此项锁定您的屏幕！",
    };
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(app::HintFor(index), expected[static_cast<std::size_t>(index)]);
    }
    EXPECT_EQ(app::HintFor(-1), "");
    EXPECT_EQ(app::HintFor(7), "");
}

std::string FieldText(const std::array<char, tray::kTrayTipBytes>& field) {
    return std::string(field.data(), field.size());
}

TEST(TrayTipField, TextThenOneNulThenSpaces) {
    const std::string zhong = "\xD6\xD0";  // a double-byte character in code page 936
    struct Row {
        const char* what;
        std::string text;
        std::size_t kept;  // bytes of the text that fit
    };
    const std::vector<Row> rows = {
        {"empty text", "", 0},
        {"short text", "Tovrek2010", 10},
        {"62 bytes", std::string(62, 'a'), 62},
        {"63 bytes fill the field with the NUL", std::string(63, 'a'), 63},
        {"64 bytes lose the last", std::string(64, 'a'), 63},
        {"long text", std::string(200, 'a'), 63},
        {"31 Chinese characters and two letters", [&] {
             std::string text;
             for (int i = 0; i < 31; ++i) text += zhong;
             return text + "bc";
         }(), 63},
        {"a Chinese character may not cross byte 63", [&] {
             std::string text;
             for (int i = 0; i < 32; ++i) text += zhong;
             return text;
         }(), 62},
        {"one letter then Chinese fills 63", [&] {
             std::string text = "a";
             for (int i = 0; i < 40; ++i) text += zhong;
             return text;
         }(), 63},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string field = FieldText(tray::TrayTipField(row.text));
        ASSERT_EQ(field.size(), 64u);
        EXPECT_EQ(field.substr(0, row.kept), row.text.substr(0, row.kept));
        EXPECT_EQ(field[row.kept], '\0');
        EXPECT_EQ(field.substr(row.kept + 1), std::string(63 - row.kept, ' '));
    }
}

}  // namespace
}  // namespace tovrek
