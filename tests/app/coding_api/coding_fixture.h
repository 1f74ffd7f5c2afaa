#pragma once
// A real service for the coding routes, with the requests they take.
#include <string>
#include <vector>

#include "tests/app/service/service_fixture.h"

namespace cw::coding_test {

using service_test::Part;
using service_test::Reply;

inline constexpr std::string_view NOT_READ_DETAIL = "The request could not be read. Check it and try again.";

class CodingFixture : public service_test::ServiceFixture {
 protected:
  void SetUp() override { start(); }

  Reply post_json(const std::string& path, const std::string& body) const {
    return service_test::from_result(client().Post(path.c_str(), body, "application/json"));
  }
  Reply post_empty(const std::string& path) const { return post_json(path, ""); }
  Reply post_file(const std::string& path, const std::string& content, const std::string& filename) const {
    return service_test::from_result(
        client().Post(path.c_str(), service_test::form({Part{.name = "file", .content = content, .filename = filename}})));
  }
  // A new client's id.
  std::string new_client(const std::string& body = R"({"name": "Harbour Bakery"})") const {
    const Reply reply = post_json("/api/clients", body);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json()["id"].get<std::string>();
  }
  static std::string client_path(const std::string& client_id, const std::string& tail = "") {
    return "/api/clients/" + client_id + tail;
  }
  static bool is_not_read(const Reply& reply) {
    return reply.status == 400 && reply.body.find(NOT_READ_DETAIL) != std::string::npos;
  }
  static std::string detail(const Reply& reply) {
    try {
      return reply.json()["detail"].get<std::string>();
    } catch (const std::exception&) {
      return "<no detail>";
    }
  }
};

}  // namespace cw::coding_test
