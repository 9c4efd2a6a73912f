#pragma once
// The time servers asked for the time: NIST's daytime servers, the NTP servers of China's national time
// service, or the list set in "配置.ini" (section TimeSync, key Servers: "host" or "host:port" entries for
// daytime servers, "ntp:host" or "ntp:host:port" for NTP servers, separated by commas; port 13 or 123 when
// none is given). Which of them is asked is the time window's choice, kept in the same section (key List).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovrek::timesync {

inline constexpr uint16_t kDaytimePort = 13;
inline constexpr uint16_t kNtpPort = 123;
// All servers are asked at once; a longer configured list is cut here.
inline constexpr std::size_t kMaxServers = 14;

// How a server is asked: a daytime line over TCP (RFC 867), or an SNTP v4 exchange over UDP (RFC 4330).
enum class TimeProtocol { Daytime, Ntp };

struct ServerAddress {
  std::string host;  // a name or an address; an IPv6 address without its brackets
  uint16_t port = kDaytimePort;
  TimeProtocol protocol = TimeProtocol::Daytime;

  friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// 14 NIST servers that answer daytime requests, spread over Gaithersburg, Fort Collins (WWV) and Boulder.
const std::vector<ServerAddress>& BuiltInTimeServers();

// The NTP servers of the National Time Service Center (国家授时中心) and Alibaba Cloud's, for users in China.
const std::vector<ServerAddress>& ChinaTimeServers();

// The entries of a Servers value, in order. Blanks around entries are ignored, as are empty entries and
// entries with a port that is not a number from 1 to 65535. "[v6 address]:port" is accepted. An entry that
// starts with "ntp:" (in any letter case) names an NTP server; the rest of it is read the same way.
std::vector<ServerAddress> ParseServerList(std::string_view value);

// The servers to ask for a Servers value: its entries (at most kMaxServers), or the built-in list when the
// value is missing, empty or holds no usable entry.
std::vector<ServerAddress> ServersFromSetting(std::string_view value);

// The lists the time window offers, in its order.
enum class ServerListChoice { Nist, China, Own };

// The lists on offer for a Servers value: NIST's and China's, and the user's own when the value holds a
// usable entry.
std::vector<ServerListChoice> OfferedServerLists(std::string_view serversValue);
// The caption of a list in the time window (UTF-8).
std::string_view ServerListCaption(ServerListChoice choice);
// The List value that keeps a choice, and back. A missing or unknown List value, or the user's own list with
// no usable Servers value, is the user's own list when there is one and else NIST's.
std::string_view ServerListValue(ServerListChoice choice);
ServerListChoice ChosenServerList(std::string_view listValue, std::string_view serversValue);

// The servers of the chosen list.
std::vector<ServerAddress> ServersToAsk(std::string_view listValue, std::string_view serversValue);

// How a server is named to the user: its host, with the port when it is not its protocol's own.
std::string ServerName(const ServerAddress& server);

}  // namespace tovrek::timesync
