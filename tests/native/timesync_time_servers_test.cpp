#include "timesync/time_servers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tovrek::timesync {
namespace {

TEST(TimeServersTest, BuiltInListIsFourteenDistinctNistDaytimeServersOverThreeSites) {
  const std::vector<ServerAddress>& servers = BuiltInTimeServers();
  ASSERT_EQ(14u, servers.size());
  std::set<std::string> names;
  int gaithersburg = 0, fortCollins = 0, boulder = 0;
  for (const ServerAddress& server : servers) {
    SCOPED_TRACE(server.host);
    EXPECT_EQ(13, server.port);
    names.insert(server.host);
    const bool nist = server.host.ends_with(".nist.gov");
    EXPECT_TRUE(nist || server.host.ends_with(".colorado.edu"));
    gaithersburg += server.host.ends_with("-g.nist.gov");
    fortCollins += server.host.ends_with("-wwv.nist.gov");
    boulder += server.host.ends_with("-b.nist.gov") || server.host.ends_with(".colorado.edu");
  }
  EXPECT_EQ(14u, names.size());
  EXPECT_GE(gaithersburg, 3);
  EXPECT_GE(fortCollins, 3);
  EXPECT_GE(boulder, 3);
}

TEST(TimeServersTest, ParsesHostsAndPorts) {
  struct Row {
    const char* value;
    std::vector<ServerAddress> expected;
  };
  const Row rows[] = {
      {"", {}},
      {" , ,", {}},
      {"time.example", {{"time.example", 13}}},
      {"127.0.0.1:1313, time.example ,[::1]:14,[::1],::1",
       {{"127.0.0.1", 1313}, {"time.example", 13}, {"::1", 14}, {"::1", 13}, {"::1", 13}}},
      {"a:0,b:65536,c:x,d:,e: 12 ,:13,f g,[::1]x,g:65535", {{"e", 12}, {"g", 65535}}},
      {"a,,b", {{"a", 13}, {"b", 13}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(row.expected, ParseServerList(row.value));
  }
}

TEST(TimeServersTest, MissingEmptyOrUnusableValueMeansTheBuiltInList) {
  for (const char* value : {"", "  ", ",", "x:0"}) EXPECT_EQ(BuiltInTimeServers(), ServersFromSetting(value)) << value;
  EXPECT_EQ((std::vector<ServerAddress>{{"127.0.0.1", 5013}}), ServersFromSetting("127.0.0.1:5013"));
  std::string many;
  for (int i = 1; i <= 20; ++i) many.append("h").append(std::to_string(i)).append(",");
  const std::vector<ServerAddress> cut = ServersFromSetting(many);
  ASSERT_EQ(kMaxServers, cut.size());
  EXPECT_EQ("h1", cut.front().host);
  EXPECT_EQ("h14", cut.back().host);
}

TEST(TimeServersTest, NtpEntriesNameNtpServersOnPort123) {
  using P = TimeProtocol;
  struct Row {
    const char* value;
    std::vector<ServerAddress> expected;
  };
  const Row rows[] = {
      {"ntp:ntp.ntsc.ac.cn", {{"ntp.ntsc.ac.cn", 123, P::Ntp}}},
      {"NTP: ntp.aliyun.com ,Ntp:127.0.0.1:5123,time.example",
       {{"ntp.aliyun.com", 123, P::Ntp}, {"127.0.0.1", 5123, P::Ntp}, {"time.example", 13, P::Daytime}}},
      {"ntp:[::1]:1230,ntp:::1", {{"::1", 1230, P::Ntp}, {"::1", 123, P::Ntp}}},
      {"ntp:,ntp: ,ntp:host:0,ntp:a b,nt:host", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(row.expected, ParseServerList(row.value));
  }
  EXPECT_EQ((std::vector<ServerAddress>{{"ntp.ntsc.ac.cn", 123, P::Ntp}, {"ntp.aliyun.com", 123, P::Ntp}}),
            ChinaTimeServers());
}

TEST(TimeServersTest, TheListChosenAndOffered) {
  using C = ServerListChoice;
  const std::string own = "ntp:127.0.0.1:5123";
  struct Row {
    const char* list;
    std::string servers;
    C chosen;
    std::vector<C> offered;
  };
  const Row rows[] = {
      {"", "", C::Nist, {C::Nist, C::China}},
      {"China", "", C::China, {C::Nist, C::China}},
      {"Own", "", C::Nist, {C::Nist, C::China}},  // no list of the user's own
      {"", own, C::Own, {C::Nist, C::China, C::Own}},
      {"NIST", own, C::Nist, {C::Nist, C::China, C::Own}},
      // 5
      {" China ", own, C::China, {C::Nist, C::China, C::Own}},
      {"Own", own, C::Own, {C::Nist, C::China, C::Own}},
      {"nonsense", own, C::Own, {C::Nist, C::China, C::Own}},
      {"nonsense", "x:0", C::Nist, {C::Nist, C::China}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.list) + " / " + row.servers);
    EXPECT_EQ(row.chosen, ChosenServerList(row.list, row.servers));
    EXPECT_EQ(row.offered, OfferedServerLists(row.servers));
    EXPECT_EQ(row.chosen, ChosenServerList(ServerListValue(row.chosen), row.servers)) << "kept and read back";
  }
  EXPECT_EQ(BuiltInTimeServers(), ServersToAsk("NIST", own));
  EXPECT_EQ(ChinaTimeServers(), ServersToAsk("China", own));
  EXPECT_EQ((std::vector<ServerAddress>{{"127.0.0.1", 5123, TimeProtocol::Ntp}}), ServersToAsk("", own));
  EXPECT_EQ(BuiltInTimeServers(), ServersToAsk("", ""));
  EXPECT_EQ("NIST (美国)", ServerListCaption(C::Nist));
  EXPECT_EQ("国家授时中心 (中国)", ServerListCaption(C::China));
  EXPECT_EQ("自定义 (配置.ini)", ServerListCaption(C::Own));
}

TEST(TimeServersTest, ServersAreNamedByHostWithAPortOnlyWhenItIsNotTheirOwn) {
  EXPECT_EQ("time-a-g.nist.gov", ServerName({"time-a-g.nist.gov", 13}));
  EXPECT_EQ("ntp.ntsc.ac.cn", ServerName({"ntp.ntsc.ac.cn", 123, TimeProtocol::Ntp}));
  EXPECT_EQ("127.0.0.1:5013", ServerName({"127.0.0.1", 5013}));
  EXPECT_EQ("time.example:123", ServerName({"time.example", 123}));
  EXPECT_EQ("[::1]:5123", ServerName({"::1", 5123, TimeProtocol::Ntp}));
}

}  // namespace
}  // namespace tovrek::timesync
