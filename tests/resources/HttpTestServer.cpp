#include "tests/resources/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace httptest {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// "bytes=<from>-" to from; nothing for any other form.
std::optional<std::int64_t> RangeFrom(const httplib::Request& req) {
  if (!req.has_header("Range")) return std::nullopt;
  std::string v = req.get_header_value("Range");
  if (v.rfind("bytes=", 0) != 0 || v.empty() || v.back() != '-') return std::nullopt;
  std::string digits = v.substr(6, v.size() - 7);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoll(digits);
}

}  // namespace

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (EqualsNoCase(k, name)) return v;
  return std::nullopt;
}

struct HttpTestServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::vector<RecordedRequest> requests;
  std::shared_ptr<const std::string> file = std::make_shared<const std::string>(Pattern(20000));
  std::string lastModified = kLastModified;
  std::atomic<std::int64_t> dropAfter{-1};

  std::shared_ptr<const std::string> File(std::string* lm) const {
    std::lock_guard lock(mutex);
    if (lm) *lm = lastModified;
    return file;
  }

  void Record(const httplib::Request& req) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.body = req.body;
    for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
    std::lock_guard lock(mutex);
    requests.push_back(std::move(r));
  }

  // Serves bytes [from, from + length) of the file, ending after `limit` bytes when >= 0.
  static void Provide(httplib::Response& res, std::shared_ptr<const std::string> data, std::int64_t from,
                      std::int64_t limit) {
    const auto length = static_cast<size_t>(static_cast<std::int64_t>(data->size()) - from);
    res.set_content_provider(length, "application/octet-stream",
                             [data, from, limit](size_t offset, size_t want, httplib::DataSink& sink) {
                               size_t n = std::min<size_t>(want, 64 * 1024);
                               if (limit >= 0) {
                                 if (static_cast<std::int64_t>(offset) >= limit) return false;
                                 n = std::min<size_t>(n, static_cast<size_t>(limit - static_cast<std::int64_t>(offset)));
                               }
                               sink.write(data->data() + from + offset, n);
                               return true;
                             });
  }

  void Routes() {
    // Ranges are this server's own business (the library would apply them by itself).
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
      const_cast<httplib::Request&>(req).ranges.clear();
      return httplib::Server::HandlerResponse::Unhandled;
    });
    auto echo = [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_header("X-Echo-Method", req.method);
      res.set_content(req.method + "\n" + req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
    };
    server.Get("/echo", echo);
    server.Post("/echo", echo);
    server.Put("/echo", echo);
    server.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.status = std::stoi(req.matches[1]);
      res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    server.Post(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.status = std::stoi(req.matches[1]);
      res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    auto slow = [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
      res.set_content("slow", "text/plain");
    };
    server.Get(R"(/slow/(\d+))", slow);
    server.Post(R"(/slow/(\d+))", slow);
    // <n> blocks of 1000 bytes of the pattern with their length and "Last-Modified", a
    // pause of <ms> milliseconds before each block after the first.
    auto drip = [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      const std::size_t blocks = std::stoul(req.matches[1]);
      const int pause = std::stoi(req.matches[2]);
      auto data = std::make_shared<const std::string>(Pattern(blocks * 1000));
      res.set_header("Last-Modified", kLastModified);
      res.set_content_provider(data->size(), "application/octet-stream",
                               [data, pause](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                                 sink.write(data->data() + offset, std::min<size_t>(1000, data->size() - offset));
                                 return true;
                               });
    };
    server.Get(R"(/drip/(\d+)/(\d+))", drip);
    server.Post(R"(/drip/(\d+)/(\d+))", drip);
    server.Get("/chunked", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      std::string lm;
      auto data = File(&lm);
      res.set_header("Last-Modified", lm);
      res.set_chunked_content_provider("application/octet-stream",
                                       [data](size_t offset, httplib::DataSink& sink) {
                                         if (offset >= data->size()) {
                                           sink.done();
                                           return true;
                                         }
                                         size_t n = std::min<size_t>(3000, data->size() - offset);
                                         sink.write(data->data() + offset, n);
                                         return true;
                                       });
    });
    server.Get("/file", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      std::string lm;
      auto data = File(&lm);
      res.set_header("Last-Modified", lm);
      res.set_header("Accept-Ranges", "bytes");
      const auto size = static_cast<std::int64_t>(data->size());
      if (auto from = RangeFrom(req)) {
        if (*from >= size) {
          res.status = 416;
          res.set_header("Content-Range", "bytes */" + std::to_string(size));
          return;
        }
        res.status = 206;
        res.set_header("Content-Range",
                       "bytes " + std::to_string(*from) + "-" + std::to_string(size - 1) + "/" + std::to_string(size));
        Provide(res, data, *from, -1);
        return;
      }
      Provide(res, data, 0, dropAfter.load());
    });
    server.Get("/norange", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      std::string lm;
      auto data = File(&lm);
      res.set_header("Last-Modified", lm);
      Provide(res, data, 0, -1);
    });
    server.Post("/multipart", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      std::string out;
      for (const auto& [name, part] : req.files)
        out += part.name + "|" + part.filename + "|" + part.content_type + "|" + part.content + "\n";
      res.set_content(out, "text/plain");
    });
    server.Get(R"(/redirect/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      int n = std::stoi(req.matches[1]);
      if (n == 0) {
        res.set_content("arrived", "text/plain");
        return;
      }
      res.set_redirect("/redirect/" + std::to_string(n - 1));
    });
    server.Get("/redirect-to", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_redirect(req.get_param_value("u"));
    });
  }
};

HttpTestServer::HttpTestServer() : impl_(std::make_unique<Impl>()) {
  impl_->Routes();
  impl_->server.set_keep_alive_max_count(1000000);
  impl_->server.set_tcp_nodelay(true);  // no 40 ms Nagle stalls between header and body writes
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) throw std::runtime_error("the test server could not bind a loopback port");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpTestServer::~HttpTestServer() {
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int HttpTestServer::port() const { return impl_->port; }

std::string HttpTestServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

void HttpTestServer::SetFile(std::string bytes, std::string lastModified) {
  auto data = std::make_shared<const std::string>(std::move(bytes));
  std::lock_guard lock(impl_->mutex);
  impl_->file = std::move(data);
  impl_->lastModified = std::move(lastModified);
}

void HttpTestServer::DropFileAfter(std::int64_t bytes) { impl_->dropAfter.store(bytes); }

int HttpTestServer::RequestCount() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->requests.size());
}

int HttpTestServer::RequestCount(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(std::count_if(impl_->requests.begin(), impl_->requests.end(),
                                        [&](const RecordedRequest& r) { return r.path == path; }));
}

std::vector<RecordedRequest> HttpTestServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::optional<RecordedRequest> HttpTestServer::Last(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  for (auto it = impl_->requests.rbegin(); it != impl_->requests.rend(); ++it)
    if (it->path == path) return *it;
  return std::nullopt;
}

int HttpTestServer::ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

std::string HttpTestServer::Pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 31 + i / 251) & 0xff);
  return s;
}

}  // namespace httptest
