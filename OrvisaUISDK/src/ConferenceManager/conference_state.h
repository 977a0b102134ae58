#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "ConferenceManager/conference_service.h"

/// What only the conference service's own thread reads and writes.
struct ConferenceState {
  /// From the host.
  struct Settings {
    std::string client_appid;
    std::string meeting_uuid;
    std::string member_uuid;
    std::string meeting_token;
    std::string meeting_domain;
    std::string trace_id;
    std::string log_extra_param;
    std::string socks5_info;
    std::string log_folder;
    bool speaker_enabled = true;
    bool aec_dump = false;
    bool beautifier = false;
  } settings;

  /// How far the present join has come.
  struct Progress {
    nlohmann::json meeting_info;  ///< Null until it has arrived.
    bool enter_requested = false;
    bool entered_room = false;
    bool refresh_done = false;
    bool channel_open = false;
    bool media_websocket_open = false;
  } join;

  /// The present media connection.
  struct Media {
    bool local_stream_made = false;
    bool webrtc_up = false;
    bool signal_error_handled = false;
    bool ice_restart_pending = false;
    /// When the server announced each stream that it has not removed, counted in announcements. A share
    /// announced before the user's own began was on its way out then, so it does not end the user's.
    std::unordered_map<std::string, uint64_t> announced;
    uint64_t announcements = 0;
    uint64_t own_share_began = 0;
    /// Such older shares, received but kept out of sight while the user shares.
    std::unordered_set<std::string> held_back_shares;
  } media;

  OVConferenceService::StateCallback state_callback;
  std::string track_url;  ///< Of the cloud log store; nothing is sent while it is empty.
  nlohmann::json biz_info = nlohmann::json::object();
  nlohmann::json rtc_ws_reg_info = nlohmann::json::object();
  bool ui_ready = false;
  bool painter_mode = false;
  bool has_peer_factory = false;
  bool no_microphone = false;
  bool audio_devices_started = true;  ///< Stays false after any failure.
  bool companion_notified = false;
};
