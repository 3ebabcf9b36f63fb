// The JSON writer's layouts: members on lines, inline containers, nesting and
// empty containers, as the program's JSON outputs write them.
#include "common/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using kestrix::common::JsonWriter;
using Layout = JsonWriter::Layout;

namespace {

// Covers the default layouts, explicit Lines and Inline layouts, an empty Lines array, null
// members and a NaN value in one document.
TEST(JsonWriter, WritesMembersOnLinesAndListsInline) {
    JsonWriter w;
    w.BeginObject();
    // A nested object defaults to one member per line, two spaces deeper, and 50.0 is written
    // without a fraction, as 50.
    w.Key("case").BeginObject().Member("Toa", 50.0).Member("Model", "RW19-100").EndObject();
    // An array with no layout argument stays on one line, with a space after each comma.
    w.Key("models").BeginArray().Value("A").Value("B").EndArray();
    w.Member("selected", -1);
    w.Key("messages").BeginArray(Layout::Lines);
    // Inside a Lines array each element takes its own line, yet this Inline object keeps its
    // members on that line, and its quotes come out escaped.
    w.BeginObject(Layout::Inline).Member("title", "Warning").Member("text", "a \"b\"").EndObject();
    w.EndArray();
    // An empty container collapses to [] even with the Lines layout.
    w.Key("empty").BeginArray(Layout::Lines).EndArray();
    // NaN is written as null, the same text NullMember gives.
    w.Member("ok", true).NullMember("price").Member("nan", std::nan(""));
    w.EndObject();
    EXPECT_EQ(w.Text(), "{\n"
                        "  \"case\": {\n"
                        "    \"Toa\": 50,\n"
                        "    \"Model\": \"RW19-100\"\n"
                        "  },\n"
                        "  \"models\": [\"A\", \"B\"],\n"
                        "  \"selected\": -1,\n"
                        "  \"messages\": [\n"
                        "    {\"title\": \"Warning\", \"text\": \"a \\\"b\\\"\"}\n"
                        "  ],\n"
                        "  \"empty\": [],\n"
                        "  \"ok\": true,\n"
                        "  \"price\": null,\n"
                        "  \"nan\": null\n"
                        "}");
}

TEST(JsonWriter, StartsAtTheIndentGiven) {
    // With a starting indent of 2, members sit at four spaces and the closing brace at two, while
    // the opening brace gets no indent.
    JsonWriter w(2);
    w.BeginObject().Member("a", 1).EndObject();
    EXPECT_EQ(w.Text(), "{\n    \"a\": 1\n  }");
}

} // namespace
