// The daytime servers set in the settings file (TimeSync, Servers) on any text: every entry taken is a host
// without blanks and a port from 1 to 65535, no more than the servers asked at once, never an empty list.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "timesync/time_servers.h"

using namespace tovrek::timesync;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view value(reinterpret_cast<const char*>(data), size);

  const auto entries = ParseServerList(value);
  const auto commas = static_cast<std::size_t>(std::count(value.begin(), value.end(), ','));
  FUZZ_CHECK(entries.size() <= commas + 1, "more entries than the text holds");
  for (const ServerAddress& server : entries) {
    FUZZ_CHECK(!server.host.empty(), "an entry without a host");
    FUZZ_CHECK(server.host.find_first_of(" \t,") == std::string::npos, "a host with a blank or a comma");
    FUZZ_CHECK(server.port != 0, "an entry with port 0");
    FUZZ_CHECK(value.find(server.host) != std::string_view::npos, "a host that is not in the text");
  }

  const auto servers = ServersFromSetting(value);
  FUZZ_CHECK(!servers.empty() && servers.size() <= kMaxServers, "no servers, or more than are asked at once");
  if (entries.empty()) {
    FUZZ_CHECK(servers == BuiltInTimeServers(), "an empty setting did not give the built-in list");
  } else {
    for (std::size_t i = 0; i < servers.size(); ++i) FUZZ_CHECK(servers[i] == entries[i], "the list was reordered");
  }
  return 0;
}
