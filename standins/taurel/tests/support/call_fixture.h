/*
 * Gives each test a media server and a stage of its own, from which Join builds clients, and
 * addresses the server's orders by a person's name.
 */
#pragma once

#include <gtest/gtest.h>

#include "support/client.h"
#include "testing/local_server.h"

namespace taurel_testing {

class CallFixture : public testing::Test {
 protected:
  Client Join(const Person& person, ClientOptions options = {}) {
    return Client(stage_, server_.facts(), person, std::move(options));
  }

  nlohmann::json ServerView(const Person& person) { return server_.Order("media_state")[person.name]; }

  // Order("cut_path", kAnn) sends "media_cut_path" with "participant" set to "ann".
  nlohmann::json Order(const std::string& name, const Person& person,
                       nlohmann::json arguments = nlohmann::json::object()) {
    arguments["participant"] = person.name;
    return server_.Order("media_" + name, arguments);
  }

  test_support::LocalServer server_{"media"};
  Stage stage_;
};

}  // namespace taurel_testing
