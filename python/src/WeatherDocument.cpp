// The weather year for Python: the mapping kestrix-cli weather's JSON gives,
// built from the year's structures rather than read back from JSON text. The
// document's layout is the JSON's own (analysis/WeatherDocumentLayout.h),
// written here through a writer that makes Python objects; the Python suite
// holds every variant of the year to the command's JSON, key order and number
// types included.
#include "WeatherDocument.h"

#include "WeatherDocumentLayout.h"

#include "common/Utf8.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;

namespace kestrix::python {

using namespace analysis;

namespace {

py::object Steal(PyObject* o) {
    if (!o)
        throw py::error_already_set();
    return py::reinterpret_steal<py::object>(o);
}

// Builds Python objects with the calls of common::JsonWriter: objects become
// dicts (members in the order written), arrays lists. Values are what
// json.loads makes of the JSON writer's text: text as valid UTF-8 (the JSON
// writer's own reading of other bytes), a number that is not finite None, a
// whole number whose shortest text has no point or exponent an int.
class PythonWriter {
public:
    // The layout is the JSON text's alone.
    using Layout = kestrix::common::JsonWriter::Layout;
    PythonWriter& BeginObject(Layout = Layout::Lines) { return Open(PyDict_New()); }
    PythonWriter& EndObject() { return Close(); }
    PythonWriter& BeginArray(Layout = Layout::Inline) { return Open(PyList_New(0)); }
    PythonWriter& EndArray() { return Close(); }

    PythonWriter& Key(std::string_view name) {
        key_ = Text(name);
        return *this;
    }

    PythonWriter& Value(double v) { return Put(Number(v)); }
    PythonWriter& Value(bool v) { return Put(py::bool_(v)); }
    PythonWriter& Value(std::string_view v) { return Put(Text(v)); }
    PythonWriter& Value(const char* v) { return Value(std::string_view(v)); }
    PythonWriter& Value(const std::string& v) { return Value(std::string_view(v)); }
    template <std::integral I>
    requires(!std::same_as<I, bool>) PythonWriter& Value(I v) { return Put(py::int_(v)); }
    PythonWriter& Null() { return Put(py::none()); }

    template <class T> PythonWriter& Member(std::string_view name, const T& v) {
        Key(name);
        return Value(v);
    }
    PythonWriter& NullMember(std::string_view name) {
        Key(name);
        return Null();
    }

    py::object Take() { return std::move(root_); }

private:
    static py::object Text(std::string_view v) {
        const std::string utf8 = ::common::ToUtf8(v);
        return Steal(
            PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), nullptr));
    }

    static py::object Number(double v) {
        if (!std::isfinite(v))
            return py::none();
        // The JSON writer's text: "0" for either zero, else the shortest
        // that reads back exactly.
        if (v == 0)
            return py::int_(0);
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, v).ptr;
        for (const char* c = text; c != end; ++c)
            if (*c == '.' || *c == 'e')
                return py::float_(v);
        return Steal(PyLong_FromDouble(v));
    }

    PythonWriter& Put(py::object v) {
        if (open_.empty()) {
            root_ = std::move(v);
        } else if (PyDict_Check(open_.back().ptr())) {
            if (PyDict_SetItem(open_.back().ptr(), key_.ptr(), v.ptr()) != 0)
                throw py::error_already_set();
        } else if (PyList_Append(open_.back().ptr(), v.ptr()) != 0) {
            throw py::error_already_set();
        }
        return *this;
    }

    PythonWriter& Open(PyObject* container) {
        py::object c = Steal(container);
        Put(c);
        open_.push_back(std::move(c));
        return *this;
    }

    PythonWriter& Close() {
        open_.pop_back();
        return *this;
    }

    py::object root_;
    py::object key_;
    std::vector<py::object> open_;
};

} // namespace

py::object WeatherDocument(const WeatherSummary& s, const std::vector<RotorYear>* rotors,
                           const Sensitivity* sensitivity) {
    PythonWriter j;
    layout::WeatherDocument(j, s, rotors, sensitivity);
    return j.Take();
}

} // namespace kestrix::python
