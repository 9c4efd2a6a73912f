#include "app/command_payload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tovrek::app {
namespace {

using Args = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;

// The bytes a payload of these code units travels as.
Bytes BytesOf(const std::u16string& units) {
  Bytes bytes(units.size() * sizeof(char16_t));
  std::memcpy(bytes.data(), units.data(), bytes.size());
  return bytes;
}

// A payload with a leading byte, so that its code units lie at odd addresses as in any sender's buffer.
Bytes Misaligned(const std::u16string& units) {
  Bytes bytes = BytesOf(units);
  bytes.insert(bytes.begin(), 0xAB);
  return bytes;
}

Args Many(size_t count) {
  Args args;
  for (size_t i = 0; i < count; ++i) args.push_back(std::to_string(i));
  return args;
}

// `units` code units of text in one argument, beside the mark and its end: 2 + 2 * units bytes in all.
Args OneArgumentOf(size_t units) { return {std::string(units, 'a')}; }

constexpr size_t kMostUnitsInOneArgument = kMaxPayloadBytes / sizeof(char16_t) - 2;

TEST(CommandPayload, RequestLaysOutTheMarkThenEachArgumentEnded) {
  EXPECT_EQ(EncodeRequest(Args{}), std::u16string(1, kRequestMark));
  EXPECT_EQ(EncodeRequest(Args{"/in", "5"}), (std::u16string{kRequestMark, '/', 'i', 'n', 0, '5', 0}));
  EXPECT_EQ(EncodeRequest(Args{"", "提醒"}), (std::u16string{kRequestMark, 0, u'提', u'醒', 0}));
}

TEST(CommandPayload, RequestsComeBackAsSent) {
  const Args requests[] = {
      {},
      {""},
      {"", "", ""},
      {"/shutdown", "/at", "23:00", "/tomorrow"},
      {"/remind", "该休息了，喝杯茶 \xF0\x9F\x8D\xB5", "/in", "5"},
      {"/run", "C:\\工具\\备份.exe", "/at", "1:00", "/hide"},
      {"/remind", "第一行\r\n第二行\t完", "/in", "1"},
      Many(kMaxArguments),
      OneArgumentOf(kMostUnitsInOneArgument),
  };
  for (const Args& args : requests) {
    SCOPED_TRACE(testing::Message() << args.size() << " arguments, first "
                                    << (args.empty() ? "-" : args[0].substr(0, 20)));
    const std::optional<std::u16string> payload = EncodeRequest(args);
    ASSERT_TRUE(payload);
    EXPECT_LE(payload->size() * sizeof(char16_t), kMaxPayloadBytes);
    EXPECT_EQ(DecodeRequest(BytesOf(*payload)), args);
    const Bytes shifted = Misaligned(*payload);
    EXPECT_EQ(DecodeRequest(shifted.data() + 1, shifted.size() - 1), args);
  }
}

TEST(CommandPayload, RequestRefusesArgumentsItCannotCarry) {
  const Args refused[] = {
      {"/remind", "\xE4\xB8"},              // broken UTF-8
      {"/remind", std::string("a\0b", 3)},  // would split the argument in two
      {"/remind", "\x01"},
      {"/remind", "\x1B[2J"},
      {"/remind", "\x7F"},
      Many(kMaxArguments + 1),
      OneArgumentOf(kMostUnitsInOneArgument + 1),
  };
  for (const Args& args : refused) {
    SCOPED_TRACE(testing::Message() << args.size() << " arguments");
    EXPECT_EQ(EncodeRequest(args), std::nullopt);
  }
}

TEST(CommandPayload, RefusesAMalformedRequest) {
  const std::u16string m(1, kRequestMark);
  Bytes odd = BytesOf(m + u"/in" + u'\0');
  odd.push_back(0);
  std::u16string tooMany = m;
  for (size_t i = 0; i <= kMaxArguments; ++i) tooMany += u'\0';
  std::u16string tooLong = m + std::u16string(kMostUnitsInOneArgument + 1, u'a') + u'\0';
  struct Row {
    const char* what;
    Bytes bytes;
  };
  const Row rows[] = {
      {"empty", {}},
      {"one byte", {0xC1}},
      {"odd byte count", odd},
      {"no mark", BytesOf(std::u16string(u"/in\0"
                                         u"5\0",
                                         6))},
      {"the answer's mark", BytesOf(std::u16string{kAnswerMark, '5', 0})},
      {"last argument cut short", BytesOf(m + u"/in" + u'\0' + u"5")},
      {"lone high surrogate", BytesOf(m + u"\xD83C" + u'\0')},
      {"lone low surrogate", BytesOf(m + u"a\xDF75" + u'\0')},
      {"high surrogate before the end of its argument", BytesOf(m + u"\xD83C" + u'\0' + u"\xDF75" + u'\0')},
      {"control character", BytesOf(m + u"a\x0007" + u'\0')},
      {"too many arguments", BytesOf(tooMany)},
      {"too long", BytesOf(tooLong)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(DecodeRequest(row.bytes), std::nullopt);
  }
  EXPECT_EQ(DecodeRequest(nullptr, 0), std::nullopt);
  EXPECT_EQ(DecodeRequest(nullptr, 4), std::nullopt);
}

TEST(CommandPayload, ACutRequestGivesNothingButTheArgumentsEndedBeforeTheCut) {
  const Args args = {"/remind", "该休息了 \xF0\x9F\x8D\xB5", "/in", "5"};
  const Bytes whole = BytesOf(*EncodeRequest(args));
  size_t decoded = 0;
  for (size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));  // nothing beyond the cut
    const std::optional<Args> got = DecodeRequest(cut);
    if (!got) continue;
    ++decoded;
    ASSERT_LT(got->size(), args.size());
    EXPECT_EQ(*got, Args(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(got->size())));
  }
  EXPECT_EQ(decoded, args.size());  // just after the mark and after each argument but the last
}

TEST(CommandPayload, AnswersComeBackAsSent) {
  EXPECT_EQ(EncodeAnswer({ExitCode::NothingToDo, "无"}), (std::u16string{kAnswerMark, 1, u'无'}));
  const Answer answers[] = {
      {ExitCode::Done, "关闭计算机 23:30:00 还有 12分05秒"},
      {ExitCode::NothingToDo, std::string(kIdleStatus)},
      {ExitCode::Refused, "您设置的时间已过\t\xF0\x9F\x95\x92"},
      {ExitCode::NoAnswer, ""},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.text);
    const std::optional<std::u16string> payload = EncodeAnswer(answer);
    ASSERT_TRUE(payload);
    const std::optional<Answer> back = DecodeAnswer(BytesOf(*payload));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->code, answer.code);
    EXPECT_EQ(back->text, answer.text);
    const Bytes shifted = Misaligned(*payload);
    EXPECT_TRUE(DecodeAnswer(shifted.data() + 1, shifted.size() - 1) == answer);
  }
}

TEST(CommandPayload, AnswerRefusesWhatItCannotCarry) {
  const Answer refused[] = {
      {static_cast<ExitCode>(4), "x"},
      {static_cast<ExitCode>(-1), "x"},
      {ExitCode::Done, std::string("a\0b", 3)},
      {ExitCode::Done, "\xC3"},
      {ExitCode::Done, std::string(kMaxPayloadBytes / sizeof(char16_t) - 1, 'a')},
  };
  for (const Answer& answer : refused) {
    SCOPED_TRACE(static_cast<int>(answer.code));
    EXPECT_EQ(EncodeAnswer(answer), std::nullopt);
  }
  // The longest text that fits still goes.
  EXPECT_TRUE(EncodeAnswer({ExitCode::Done, std::string(kMaxPayloadBytes / sizeof(char16_t) - 2, 'a')}));
}

TEST(CommandPayload, RefusesAMalformedAnswer) {
  const std::u16string m(1, kAnswerMark);
  Bytes odd = BytesOf(m + u'\x0002' + u"x");
  odd.push_back(0);
  struct Row {
    const char* what;
    Bytes bytes;
  };
  const Row rows[] = {
      {"empty", {}},
      {"no code", BytesOf(m)},
      {"odd byte count", odd},
      {"code 4", BytesOf(m + u'\x0004')},
      {"code as a digit", BytesOf(m + u'0')},
      {"the request's mark", BytesOf(std::u16string{kRequestMark, 0})},
      {"lone high surrogate", BytesOf(m + u'\x0000' + u"\xD83C")},
      {"lone low surrogate", BytesOf(m + u'\x0000' + u"\xDF75" + u"a")},
      {"nul in the text", BytesOf(m + u'\x0000' + u'a' + u'\0' + u'b')},
      {"too long", BytesOf(m + u'\x0000' + std::u16string(kMaxPayloadBytes / sizeof(char16_t) - 1, u'a'))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_FALSE(DecodeAnswer(row.bytes));
  }
  EXPECT_FALSE(DecodeAnswer(nullptr, 0));
}

}  // namespace
}  // namespace tovrek::app
