#pragma once
// The test relays forward datagrams between games on one machine and must
// never send anywhere else: every address they use passes through here.

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::testing {

// The IPv4 address `host`:`port`, or nothing unless `host` is a dotted
// address inside 127.0.0.0/8.
inline std::optional<sockaddr_in> LoopbackAddress(const std::string& host, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return std::nullopt;
  if ((ntohl(address.sin_addr.s_addr) >> 24) != 127) return std::nullopt;
  return address;
}

}  // namespace vantorix::testing
