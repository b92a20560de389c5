// Failures as values: an Error carries a readable message and the chain of causes beneath it.
#pragma once

#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace tw {

class Error {
 public:
  Error() = default;
  explicit Error(std::string message) : message_(std::move(message)) {}

  // The display text: the outermost message only.
  const std::string& message() const { return message_; }
  // The causes, outermost first, below the message.
  const std::vector<std::string>& causes() const { return causes_; }

  // A stable name for the kind of failure, for callers that act on the kind rather than show
  // the text ("" when the failure has none). The message may be reworded; the code may not.
  const std::string& code() const { return code_; }

  // This error with `code` as its code.
  Error coded(std::string code) const {
    Error e = *this;
    e.code_ = std::move(code);
    return e;
  }

  // Wraps this error under a new outer message; the old message becomes the first cause. The
  // kind of failure stays what it was, so the code is kept.
  Error context(std::string outer) const {
    Error e(std::move(outer));
    e.code_ = code_;
    e.causes_.reserve(causes_.size() + 1);
    e.causes_.push_back(message_);
    e.causes_.insert(e.causes_.end(), causes_.begin(), causes_.end());
    return e;
  }

  // Message and every cause joined by ": ".
  std::string chain() const {
    std::string s = message_;
    for (const auto& c : causes_) s += ": " + c;
    return s;
  }

 private:
  std::string message_;
  std::vector<std::string> causes_;
  std::string code_;
};

// The operating system's text for an errno value: "<message> (os error <n>)".
Error os_error(int e);
// The same for an error code of the standard library's file system calls.
Error os_error(const std::error_code& ec);

// The display text of one failure, as every command reports it.
inline const std::string& err(const Error& e) { return e.message(); }

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : err_(std::move(error)), failed_(true) {}
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return err_; }

 private:
  Error err_;
  bool failed_ = false;
};

using Status = Result<void>;

}  // namespace tw
