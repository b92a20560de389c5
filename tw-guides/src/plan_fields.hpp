// What each value of the plan document may be: its kind, whether null or absence is allowed, the
// range of a number, the characters of a text that are printed and the items a list may hold. The
// plan renderer checks the completed document against this before the template reads any of it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tw::plan {

struct FieldSpec {
  enum class Kind {
    Text,     // a string, cut to `limit` characters
    Number,   // a number between `min` and `max`
    Integer,  // a whole number between `min` and `max`
    Flag,     // true or false
    Scalar,   // a string or a number (printed as it is)
    Choice,   // one of `choices`
    Object,   // an object whose listed `fields` are checked; other keys pass as they are
    List,     // a list of at most `limit` items, each as `item` says
    Any,      // carried, never printed
  };
  std::string_view key;  // the key of a field of an object
  Kind kind = Kind::Any;
  bool nullable = false;
  bool required = false;  // a field that must be present (the template reads it without a default)
  double min = 0, max = 0;
  std::size_t limit = 0;
  std::vector<std::string_view> choices;
  std::vector<FieldSpec> fields;
  std::vector<FieldSpec> item;  // a list's one item spec

  FieldSpec or_null() const {
    FieldSpec s = *this;
    s.nullable = true;
    return s;
  }
  FieldSpec needed() const {
    FieldSpec s = *this;
    s.required = true;
    return s;
  }
  FieldSpec named(std::string_view k) const {
    FieldSpec s = *this;
    s.key = k;
    return s;
  }
};

// The whole document, as the template reads it once the renderer's defaults are in.
const FieldSpec& plan_document_spec();

}  // namespace tw::plan
