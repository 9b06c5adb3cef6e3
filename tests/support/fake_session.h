#pragma once
// A session component without a network, for tests of the match start:
// the sessions it "finds", whether opening works, and a record of every
// operation and send.

#include <functional>
#include <string>
#include <vector>

#include "platform/session.h"

namespace vantorix::testing {

class FakeSession final : public TDXPlay {
 public:
  FakeSession() { Providers.push_back({"Internet TCP/IP Connection (fake)", *ParseGuid(kTCPIPProviderGuid)}); }

  // What the network would offer.
  std::vector<std::string> SessionsToFind;
  bool OpenFails = false;
  bool AskAddress = true;  // RefreshSessions asks AskHostAddress as the real one does
  std::vector<TDXPlayProvider> Providers;

  // What the game asked for, one line per operation.
  std::vector<std::string> Calls;
  struct Sent {
    std::uint32_t From, To;
    bool Guaranteed;
    std::vector<std::uint8_t> Data;
  };
  std::vector<Sent> Sends;
  TCPIPSetting ProviderSettings;  // TCPIP as the last SelectProvider saw it

  void SelectProvider(const std::string& Name) override {
    CloseSession();
    Calls.push_back("SelectProvider " + Name);
    ProviderSettings = TCPIP;
  }
  void RefreshSessions() override {
    Calls.push_back("RefreshSessions");
    list_.clear();
    if (AskAddress && ProviderSettings.HostName.empty() && AskHostAddress) {
      const std::optional<std::string> address = AskHostAddress();
      if (!address) throw SessionAbort();
      Calls.push_back("Address '" + *address + "'");
    }
    list_ = SessionsToFind;
  }
  void OpenSession(bool NewSession, const std::string& SessionName, const std::string& PlayerName) override {
    Calls.push_back(std::string(NewSession ? "Create " : "Join ") + SessionName + " as " + PlayerName);
    if (OpenFails) throw SessionError("refused");
    own_ = {NewSession ? 1u : 2u, PlayerName};
    players_ = {own_};
    hosting_ = NewSession;
    open_ = true;
    if (OnAddPlayer) OnAddPlayer(own_);
  }
  void CloseSession() override {
    if (!open_) return;
    Calls.push_back("CloseSession");
    open_ = false;
    players_.clear();
  }
  void Send(std::uint32_t FromId, std::uint32_t ToId, bool Guaranteed, const void* Data,
            std::size_t DataSize) override {
    if (!open_) return;
    const auto* bytes = static_cast<const std::uint8_t*>(Data);
    Sends.push_back({FromId, ToId, Guaranteed, std::vector<std::uint8_t>(bytes, bytes + DataSize)});
  }
  void Poll() override {
    ++Polls;
    if (OnPoll) OnPoll();
  }
  int Polls = 0;
  std::function<void()> OnPoll;
  void KeepAlive() override {
    if (OnKeepAlive) OnKeepAlive();
  }
  std::function<void()> OnKeepAlive;

  bool SessionOpen() const override { return open_; }
  const TDXPlayPlayer& OwnPlayer() const override { return own_; }
  const std::vector<TDXPlayPlayer>& SessionPlayers() const override { return players_; }
  bool Hosting() const override { return hosting_; }
  const std::vector<std::string>& SessionList() const override { return list_; }
  const std::vector<TDXPlayProvider>& ProviderList() const override { return Providers; }

 private:
  bool open_ = false;
  bool hosting_ = false;
  TDXPlayPlayer own_;
  std::vector<TDXPlayPlayer> players_;
  std::vector<std::string> list_;
};

}  // namespace vantorix::testing
