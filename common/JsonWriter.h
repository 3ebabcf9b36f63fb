// A small writer of JSON text for every JSON output of the program: members
// and elements are separated and indented by the writer, so no output builds
// its text by concatenation and trims a trailing comma afterwards.
//
// A container is written on lines (each member or element on a line of its
// own, indented two spaces a level) or inline ("[1, 2]", {"a": 1, "b": 2}").
// An empty container is "[]" or "{}" either way. Numbers are written at full
// precision (null when not finite), strings escaped as JsonString does.
#pragma once

#include "common/Json.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix::common {

class JsonWriter {
public:
    enum class Layout { Lines, Inline };

    // indent: the spaces the text starts at (a writer whose text goes inside
    // another document's line).
    explicit JsonWriter(int indent = 0) : baseIndent_(indent) {}

    JsonWriter& BeginObject(Layout layout = Layout::Lines) { return Open('{', layout); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray(Layout layout = Layout::Inline) { return Open('[', layout); }
    JsonWriter& EndArray() { return Close(']'); }

    // The name of the next member of the object open now.
    JsonWriter& Key(std::string_view name) {
        Separate();
        text_ += JsonString(std::string(name));
        text_ += ": ";
        keyed_ = true;
        return *this;
    }

    JsonWriter& Value(double v) { return Raw(JsonNumber(v)); }
    JsonWriter& Value(bool v) { return Raw(JsonBool(v)); }
    JsonWriter& Value(std::string_view v) { return Raw(JsonString(std::string(v))); }
    JsonWriter& Value(const char* v) { return Value(std::string_view(v)); }
    JsonWriter& Value(const std::string& v) { return Value(std::string_view(v)); }
    template <std::integral I>
    requires(!std::same_as<I, bool>) JsonWriter& Value(I v) { return Raw(std::to_string(v)); }
    JsonWriter& Null() { return Raw("null"); }
    // A value whose JSON text the caller already holds.
    JsonWriter& Raw(std::string_view json) {
        Separate();
        text_ += json;
        return *this;
    }

    template <class T> JsonWriter& Member(std::string_view name, const T& v) {
        Key(name);
        return Value(v);
    }
    JsonWriter& NullMember(std::string_view name) {
        Key(name);
        return Null();
    }

    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }

private:
    struct Open_ {
        char close;
        Layout layout;
        bool empty = true;
    };

    JsonWriter& Open(char bracket, Layout layout) {
        Separate();
        text_ += bracket;
        open_.push_back({bracket == '{' ? '}' : ']', layout});
        return *this;
    }

    JsonWriter& Close(char bracket) {
        const Open_ o = open_.back();
        open_.pop_back();
        if (!o.empty && o.layout == Layout::Lines) {
            text_ += '\n';
            Indent();
        }
        text_ += bracket;
        return *this;
    }

    // What goes before a member, an element or a value after its key.
    void Separate() {
        if (keyed_) {
            keyed_ = false;
            return;
        }
        if (open_.empty())
            return;
        Open_& o = open_.back();
        if (!o.empty)
            text_ += o.layout == Layout::Lines ? "," : ", ";
        o.empty = false;
        if (o.layout == Layout::Lines) {
            text_ += '\n';
            Indent();
        }
    }

    void Indent() {
        int levels = 0;
        for (const Open_& o : open_)
            levels += o.layout == Layout::Lines ? 1 : 0;
        text_.append(static_cast<std::size_t>(baseIndent_ + 2 * levels), ' ');
    }

    int baseIndent_;
    std::string text_;
    std::vector<Open_> open_;
    bool keyed_ = false;
};

} // namespace kestrix::common
