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

}  // namespace
}  // namespace tovrek::timesync
