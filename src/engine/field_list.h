// Behaviours that can tell their state as named fields, for the driver's inspect command and for
// diagnostics. Field names are the behaviour's own; values are plain text.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zel {

class FieldList {
public:
    template <class T>
    void add(std::string name, const T& value) {
        std::ostringstream s;
        s << value;
        fields_.emplace_back(std::move(name), s.str());
    }
    void add(std::string name, bool value) {
        fields_.emplace_back(std::move(name), value ? "true" : "false");
    }
    template <class Range>
    void add_list(std::string name, const Range& values) {
        std::ostringstream s;
        bool first = true;
        for (const auto& v : values) {
            if (!first) s << ',';
            first = false;
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>) {
                s << (v ? 1 : 0);
            } else {
                s << v;
            }
        }
        fields_.emplace_back(std::move(name), s.str());
    }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

class Inspectable {
public:
    virtual ~Inspectable() = default;
    virtual void inspect(FieldList& out) const = 0;
};

}  // namespace zel
