#pragma once
// The daytime servers asked for the time: NIST's own list, or the one set in "配置.ini" (section TimeSync,
// key Servers: "host" or "host:port" entries separated by commas; port 13 when none is given).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovrek::timesync {

inline constexpr uint16_t kDaytimePort = 13;
// All servers are asked at once; a longer configured list is cut here.
inline constexpr std::size_t kMaxServers = 14;

struct ServerAddress {
  std::string host;  // a name or an address; an IPv6 address without its brackets
  uint16_t port = kDaytimePort;

  friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// 14 NIST servers that answer daytime requests, spread over Gaithersburg, Fort Collins (WWV) and Boulder.
const std::vector<ServerAddress>& BuiltInTimeServers();

// The entries of a Servers value, in order. Blanks around entries are ignored, as are empty entries and
// entries with a port that is not a number from 1 to 65535. "[v6 address]:port" is accepted.
std::vector<ServerAddress> ParseServerList(std::string_view value);

// The servers to ask for a Servers value: its entries (at most kMaxServers), or the built-in list when the
// value is missing, empty or holds no usable entry.
std::vector<ServerAddress> ServersFromSetting(std::string_view value);

}  // namespace tovrek::timesync
