// kestrix.calc below the package: the arguments read straight from the
// call's vector (the package's checks called only for what is not a plain
// number, flag or text), the case calculated with the interpreter lock
// released, and the result filled in as a CalcResult of the package whose
// case, model list and messages are read from the C++ outcome when first
// asked for. A script's calls are microseconds of engine work each; building
// eighty Python objects it may never read, or going through a generic
// argument binder, would cost more than the calculation.
#include "CalcCall.h"

#include "DesignCase.h"
#include "Runs.h"

#include "common/Utf8.h"

#include <pybind11/pybind11.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace py = pybind11;

namespace kestrix::python {

namespace {

// ---- errors ---------------------------------------------------------------

// The exception in flight as the Python exception the module's translator
// gives it; always null, for returning.
PyObject* Raised() {
    try {
        throw;
    } catch (py::error_already_set& e) {
        e.restore();
    } catch (const ArgumentError& e) {
        PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const FileProblem& e) {
        PyErr_SetString(PyExc_OSError, e.what());
    } catch (const std::invalid_argument& e) {
        PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "unknown error in the calculation");
    }
    return nullptr;
}

// The interpreter lock released for as long as it lives.
class Unlocked {
public:
    Unlocked() : state_(PyEval_SaveThread()) {}
    ~Unlocked() { PyEval_RestoreThread(state_); }
    Unlocked(const Unlocked&) = delete;
    Unlocked& operator=(const Unlocked&) = delete;

private:
    PyThreadState* state_;
};

py::object Steal(PyObject* o) {
    if (!o)
        throw py::error_already_set();
    return py::reinterpret_steal<py::object>(o);
}

// Text as a str: valid UTF-8 as it is, other bytes read as Windows-1252, as
// every output of the program reads them.
PyObject* Text(const std::string& s) {
    if (::common::IsValidUtf8(s))
        return PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), nullptr);
    const std::string utf8 = ::common::ToUtf8(s);
    return PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), nullptr);
}

// ---- the case as a dict -----------------------------------------------------

// A design-case member's name as a Python string, made once per name: a
// script's calls build the same eighty keys over and over. The names are the
// member visitor's literals, so their addresses identify them; the strings
// live as long as the process. Called with the interpreter lock held, which
// guards the map.
PyObject* MemberKey(const char* name) {
    static std::unordered_map<const char*, PyObject*> keys;
    const auto [at, added] = keys.try_emplace(name, nullptr);
    if (added) {
        at->second = PyUnicode_InternFromString(name);
        if (!at->second) {
            keys.erase(at);
            throw py::error_already_set();
        }
    }
    return at->second;
}

// A member as the JSON record gives it: a number that is not finite is None.
PyObject* MemberValue(double v) {
    return std::isfinite(v) ? PyFloat_FromDouble(v) : Py_NewRef(Py_None);
}
PyObject* MemberValue(std::int16_t v) {
    return PyLong_FromLong(v);
}
PyObject* MemberValue(bool v) {
    return PyBool_FromLong(v);
}
PyObject* MemberValue(const std::string& v) {
    return Text(v);
}

Py_ssize_t CaseMemberCount() {
    static const Py_ssize_t count = [] {
        Py_ssize_t n = 0;
        const DesignCase c;
        ForEachCaseMember([&n](const char*, const auto&) { ++n; }, c);
        return n;
    }();
    return count;
}

py::object CaseDict(const DesignCase& c) {
    // Sized for the members at once: no growing while eighty keys go in.
    py::object d = Steal(_PyDict_NewPresized(CaseMemberCount()));
    ForEachCaseMember(
        [&d](const char* name, const auto& v) {
            const py::object value = Steal(MemberValue(v));
            if (PyDict_SetItem(d.ptr(), MemberKey(name), value.ptr()) != 0)
                throw py::error_already_set();
        },
        c);
    return d;
}

// ---- the outcome: a C++ CalcResult held by a Python object ------------------

struct OutcomeObject {
    PyObject_HEAD CalcResult result;
};

PyTypeObject* outcomeType = nullptr;

// An outcome with an empty result, for Calc to fill.
PyObject* NewOutcome() {
    auto* o = PyObject_New(OutcomeObject, outcomeType);
    if (!o)
        return nullptr;
    try {
        new (&o->result) CalcResult();
    } catch (...) {
        PyObject_Free(o);
        Py_DECREF(outcomeType);
        throw;
    }
    return reinterpret_cast<PyObject*>(o);
}

void OutcomeDealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    reinterpret_cast<OutcomeObject*>(self)->result.~CalcResult();
    PyObject_Free(self);
    Py_DECREF(type);
}

// (case, si, acfm, models, message boxes): the case's members by name, the
// unit flags it ended with (a project's rule), the model list's entries and
// the messages as (title, text).
PyObject* OutcomeFields(PyObject* self, PyObject*) {
    try {
        const CalcResult& r = reinterpret_cast<OutcomeObject*>(self)->result;
        py::object models = Steal(PyList_New(static_cast<Py_ssize_t>(r.models.size())));
        for (std::size_t i = 0; i < r.models.size(); ++i)
            PyList_SET_ITEM(models.ptr(), static_cast<Py_ssize_t>(i),
                            Steal(Text(r.models[i])).release().ptr());
        const auto messages = r.Messages();
        py::object boxes = Steal(PyList_New(static_cast<Py_ssize_t>(messages.size())));
        for (std::size_t i = 0; i < messages.size(); ++i) {
            py::object title = Steal(Text(messages[i].first));
            py::object text = Steal(Text(messages[i].second));
            PyList_SET_ITEM(boxes.ptr(), static_cast<Py_ssize_t>(i),
                            py::make_tuple(std::move(title), std::move(text)).release().ptr());
        }
        return py::make_tuple(CaseDict(r.calculated), r.calculated.SIUnits, r.calculated.AcfmUnits,
                              std::move(models), std::move(boxes))
            .release()
            .ptr();
    } catch (...) {
        return Raised();
    }
}

PyMethodDef outcomeMethods[] = {
    {"fields", &OutcomeFields, METH_NOARGS,
     "(case, si, acfm, models, message boxes) of the calculation."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot outcomeSlots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(&OutcomeDealloc)},
    {Py_tp_methods, outcomeMethods},
    {Py_tp_doc, const_cast<char*>("A calculation's outcome, made into Python objects when read.")},
    {0, nullptr},
};

PyType_Spec outcomeSpec = {
    "kestrix._kestrix.CalcOutcome",
    static_cast<int>(sizeof(OutcomeObject)),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION,
    outcomeSlots,
};

// ---- the call -------------------------------------------------------------

constexpr const char* kCapsuleName = "kestrix.calc";

// What calc_function prepared for every call: the package's result class
// and argument checks, the catalogue's folder and the names it uses.
struct Prepared {
    py::object resultType;
    // The package's checks: number(name, value), flag(name, value),
    // text(name, value), file(name, value), pressure(value).
    py::object number, flag, text, file, pressure;
    std::string catalogueDir;
    std::array<py::object, kInputFieldCount> inputNames;
    py::object si = Steal(PyUnicode_InternFromString("si"));
    py::object acfm = Steal(PyUnicode_InternFromString("acfm"));
    py::object model = Steal(PyUnicode_InternFromString("model"));
    py::object catalogue = Steal(PyUnicode_InternFromString("catalogue"));
    py::object project = Steal(PyUnicode_InternFromString("project"));
    py::object outcomeAttr = Steal(PyUnicode_InternFromString("_outcome"));
    py::object selectedAttr = Steal(PyUnicode_InternFromString("selected"));
    py::object refusedAttr = Steal(PyUnicode_InternFromString("refused"));
};

// The arguments in the package's order: the seven inputs, model, si, acfm,
// catalogue, project, pressure.
constexpr Py_ssize_t kArguments = kInputFieldCount + 6;

// A check of the package's called on an argument: its answer.
py::object Checked(const py::object& check, const py::object& name, PyObject* value) {
    PyObject* args[] = {name.ptr(), value};
    return Steal(PyObject_Vectorcall(check.ptr(), args, 2, nullptr));
}

std::optional<double> Number(const Prepared& p, std::size_t input, PyObject* value) {
    if (value == Py_None)
        return std::nullopt;
    if (PyFloat_CheckExact(value)) {
        if (const double v = PyFloat_AS_DOUBLE(value); std::isfinite(v))
            return v;
    } else if (PyLong_CheckExact(value)) {
        const double v = PyLong_AsDouble(value);
        if (!(v == -1.0 && PyErr_Occurred()))
            return v;
        PyErr_Clear();
    }
    // Anything else as the package's check takes it or names what is wrong.
    const py::object checked = Checked(p.number, p.inputNames[input], value);
    const double v = PyFloat_AsDouble(checked.ptr());
    if (v == -1.0 && PyErr_Occurred())
        throw py::error_already_set();
    return v;
}

bool Flag(const Prepared& p, const py::object& name, PyObject* value) {
    if (value == Py_True || value == Py_False)
        return value == Py_True;
    const int on = PyObject_IsTrue(Checked(p.flag, name, value).ptr());
    if (on < 0)
        throw py::error_already_set();
    return on != 0;
}

std::string Utf8(PyObject* text) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text, &size);
    if (!data)
        throw py::error_already_set();
    return {data, static_cast<std::size_t>(size)};
}

std::optional<std::string> OptionalText(const Prepared& p, const py::object& name,
                                        PyObject* value) {
    if (value == Py_None)
        return std::nullopt;
    if (PyUnicode_CheckExact(value))
        return Utf8(value);
    const py::object checked = Checked(p.text, name, value);
    if (checked.is_none())
        return std::nullopt;
    return Utf8(checked.ptr());
}

// A file argument as the file system names it (empty: none given).
std::string File(const Prepared& p, const py::object& name, PyObject* value) {
    if (value == Py_None)
        return {};
    const py::object path = Checked(p.file, name, value);
    const py::object bytes = Steal(PyUnicode_EncodeFSDefault(path.ptr()));
    return {PyBytes_AS_STRING(bytes.ptr()),
            static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.ptr()))};
}

PressureModel Pressure(const Prepared& p, PyObject* value) {
    if (PyUnicode_CheckExact(value)) {
        if (PyUnicode_CompareWithASCIIString(value, "fit") == 0)
            return PressureModel::Fit;
        if (PyUnicode_CompareWithASCIIString(value, "standard") == 0)
            return PressureModel::StandardAtmosphere;
    }
    PyObject* args[] = {value};
    const int standard =
        PyObject_IsTrue(Steal(PyObject_Vectorcall(p.pressure.ptr(), args, 1, nullptr)).ptr());
    if (standard < 0)
        throw py::error_already_set();
    return standard ? PressureModel::StandardAtmosphere : PressureModel::Fit;
}

void SetMember(PyObject* object, const py::object& name, const py::object& value) {
    // Past the class's own __setattr__, which a frozen dataclass refuses.
    if (PyObject_GenericSetAttr(object, name.ptr(), value.ptr()) != 0)
        throw py::error_already_set();
}

PyObject* CalcFast(PyObject* self, PyObject* const* args, Py_ssize_t count) {
    if (count != kArguments) {
        PyErr_Format(PyExc_TypeError, "calc takes %zd arguments, not %zd", kArguments, count);
        return nullptr;
    }
    const auto* prepared = static_cast<const Prepared*>(PyCapsule_GetPointer(self, kCapsuleName));
    if (!prepared)
        return nullptr;
    const Prepared& p = *prepared;
    try {
        // Checked in the order the package's own checks run, so the first
        // argument at fault is the one named.
        CaseSetup setup;
        for (std::size_t i = 0; i < kInputFieldCount; ++i)
            setup.values[i] = Number(p, i, args[i]);
        PyObject* const* rest = args + kInputFieldCount;
        setup.si = Flag(p, p.si, rest[1]);
        setup.acfm = Flag(p, p.acfm, rest[2]);
        setup.model = OptionalText(p, p.model, rest[0]);
        setup.catalogue = File(p, p.catalogue, rest[3]);
        setup.catalogueDir = p.catalogueDir;
        setup.project = File(p, p.project, rest[4]);
        setup.pressure = Pressure(p, rest[5]);

        const py::object outcome = Steal(NewOutcome());
        CalcResult& r = reinterpret_cast<OutcomeObject*>(outcome.ptr())->result;
        {
            const Unlocked unlocked;
            Calc(setup, r);
        }
        const py::object selected = Steal(PyLong_FromLong(r.selected));
        const py::object refused =
            r.refused ? Steal(Text(*r.refused)) : py::reinterpret_borrow<py::object>(Py_None);
        // A result of the package's class filled in place of its __init__.
        auto* type = reinterpret_cast<PyTypeObject*>(p.resultType.ptr());
        py::object result = Steal(type->tp_alloc(type, 0));
        SetMember(result.ptr(), p.outcomeAttr, outcome);
        SetMember(result.ptr(), p.selectedAttr, selected);
        SetMember(result.ptr(), p.refusedAttr, refused);
        return result.release().ptr();
    } catch (...) {
        return Raised();
    }
}

PyMethodDef calcMethod = {
    "calc",
    reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&CalcFast)),
    METH_FASTCALL,
    "calc(toa, woa, tra, wra, vsa, vra, elev, model, si, acfm, catalogue, project, pressure)\n"
    "--\n\n"
    "kestrix.calc's arguments in order; use kestrix.calc.",
};

py::object CalcFunction(const py::type& resultType, py::object number, py::object flag,
                        py::object text, py::object file, py::object pressure,
                        std::string catalogueDir) {
    auto prepared = std::make_unique<Prepared>();
    prepared->resultType = resultType;
    prepared->number = std::move(number);
    prepared->flag = std::move(flag);
    prepared->text = std::move(text);
    prepared->file = std::move(file);
    prepared->pressure = std::move(pressure);
    prepared->catalogueDir = std::move(catalogueDir);
    for (std::size_t i = 0; i < kInputFieldCount; ++i)
        prepared->inputNames[i] = Steal(PyUnicode_InternFromString(kInputFields[i].name));
    const py::object capsule = Steal(PyCapsule_New(prepared.get(), kCapsuleName, [](PyObject* c) {
        delete static_cast<Prepared*>(PyCapsule_GetPointer(c, kCapsuleName));
    }));
    prepared.release();
    return Steal(PyCFunction_NewEx(&calcMethod, capsule.ptr(), nullptr));
}

} // namespace

void RegisterCalc(py::module_& m) {
    outcomeType =
        reinterpret_cast<PyTypeObject*>(Steal(PyType_FromSpec(&outcomeSpec)).release().ptr());
    m.attr("CalcOutcome") =
        py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(outcomeType));
    m.def("calc_function", &CalcFunction,
          "calc_function(result_type, number, flag, text, file, pressure, catalogue_dir): the "
          "function kestrix.calc calls, its result of result_type, its arguments checked by "
          "the package's checks where they are not plain numbers, flags and texts.");
}

} // namespace kestrix::python
