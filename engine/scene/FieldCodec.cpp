/*
 * Converts field values between JSON and the memory they live in, driven by a ValueType that gives
 * the kind and the accessors. ReadValue switches on the kind and comes back to itself through
 * ReadList and ReadRecord; a single value that does not fit adds a fault naming its place and
 * stays as it was, while its siblings are still read. References are queued in ctx.refs instead of
 * being resolved on the spot. WriteValue goes the other way, warning about what it cannot express,
 * and ForEachRef walks the same tree for references only.
 */
#include "engine/scene/FieldCodec.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/scene/AssetPaths.h"

namespace engine {
namespace {

// Shared by ReadList and ReadCurve, which test the length before they build anything from the
// input.
constexpr std::size_t kMaxListLength = 100000;
// Bounds the recursion through lists and records: a value at depth 16 is still read, one at depth
// 17 is a fault.
constexpr int kMaxValueDepth = 16;

bool ToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // The range is tested on the double, because converting one beyond the float range is undefined:
  // 1e39 is refused here, never cast. `out` is written only on success.
  if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
  out = float(d);
  return true;
}

// An array of exactly n finite numbers.
bool ToFloats(const Json& j, std::size_t n, float* out) {
  // The exact length lets callers tell forms apart by trying one size after another. A failure
  // part way leaves the earlier elements of `out` overwritten, so callers pass a scratch array.
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!ToFloat(j[i], out[i])) return false;
  return true;
}

Json Floats(std::initializer_list<float> values) {
  Json a = Json::array();
  for (float v : values) a.push_back(CleanFloat(v));
  return a;
}

// Euler angles rounded to 1/10000 of a degree, so a saved rotation reads back
// to the same text.
float CleanAngle(float degrees) {
  double d = std::round(double(degrees) * 1e4) / 1e4;
  // Rounding can land on a full turn: 359.99996 becomes 360.0 and is brought back to 0. fmod keeps
  // the sign, so -360 gives -0.0, which the next step turns into a plain 0.
  if (d >= 360.0 || d <= -360.0) d = std::fmod(d, 360.0);
  if (d == 0.0) d = 0.0;  // no "-0"
  return float(d);
}

// The number of elements picks the form: three are Euler degrees, four are a quaternion. `q` is
// set only when the result is true.
bool ReadQuat(const Json& j, Quat& q) {
  float v[4];
  if (ToFloats(j, 3, v)) {
    q = math::Euler(v[0], v[1], v[2]);
    return true;
  }
  if (ToFloats(j, 4, v)) {
    // The file order is x, y, z, w, but the constructor takes w first.
    Quat raw(v[3], v[0], v[1], v[2]);
    float len = glm::length(raw);
    // A quaternion of nearly zero length has no direction to normalise. Written as a negated test,
    // it refuses a NaN length too.
    if (!(len > 1e-6f)) return false;
    q = raw / len;
    return true;
  }
  return false;
}

bool ReadColor(const Json& j, Color& c) {
  if (j.is_string()) return Color::FromHex(j.get<std::string>(), c);
  // Alpha starts at 1 and the three-number form never touches it, so [1, 0, 0] is opaque red.
  float v[4] = {0, 0, 0, 1};
  if (ToFloats(j, 3, v) || ToFloats(j, 4, v)) {
    c = Color(v[0], v[1], v[2], v[3]);
    return true;
  }
  return false;
}

// The wording used in fault messages. It has to follow what the readers accept, so a new form in
// ReadValue or its helpers needs a change here as well.
const char* ExpectedForm(ValueKind kind) {
  switch (kind) {
    case ValueKind::Bool: return "true or false";
    case ValueKind::Int: return "a whole number";
    case ValueKind::Float: return "a number";
    case ValueKind::String: return "a string";
    case ValueKind::TermKey: return "a term key (a string)";
    case ValueKind::Enum: return "a member name (a string)";
    case ValueKind::Vec2: return "[x, y]";
    case ValueKind::Vec3: return "[x, y, z]";
    case ValueKind::Quat: return "Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    case ValueKind::Color: return "a colour: \"#rrggbb\", \"#rrggbbaa\", [r, g, b] or [r, g, b, a]";
    case ValueKind::Curve: return "a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}";
    case ValueKind::LayerMask: return "a list of layer names, or \"Everything\"";
    case ValueKind::Template: return "a template path (a string)";
    case ValueKind::List: return "a list";
    case ValueKind::Record: return "an object of fields";
    case ValueKind::ObjectRef:
    case ValueKind::TransformRef:
    case ValueKind::ComponentRef: return "an id of this file, or null";
  }
  return "?";
}

// A tangent may be "inf" or "-inf": a step.
bool ToTangent(const Json& j, float& out) {
  // JSON has no literal for infinity, so the two strings stand for it; Tangent writes the same
  // spelling.
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s != "inf" && s != "-inf") return false;
    out = s == "inf" ? INFINITY : -INFINITY;
    return true;
  }
  return ToFloat(j, out);
}

// [time, value] or [time, value, inTangent, outTangent].
bool ToKey(const Json& j, Keyframe& key) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 4)) return false;
  // Reset first, so that a two-element key keeps the default tangents of Keyframe.
  key = Keyframe{};
  if (!ToFloat(j[0], key.time) || !ToFloat(j[1], key.value)) return false;
  return j.size() == 2 || (ToTangent(j[2], key.inTangent) && ToTangent(j[3], key.outTangent));
}

Json Tangent(float t) {
  if (std::isinf(t)) return t > 0 ? "inf" : "-inf";
  return CleanFloat(t);
}

// The keys are collected in a local list and handed to the curve in one go at the end. The first
// bad key ends the reading with a single fault, and the curve keeps the keys it had.
void ReadCurve(const ValueType& type, const Json& j, void* curve, const std::string& where, ReadContext& ctx) {
  auto bad = [&](const std::string& why) { ctx.faults.Add(ctx.objectPath, where + ": " + why); };
  if (!j.is_object())
    return bad(std::string("expected ") + ExpectedForm(ValueKind::Curve) + ", got " + DescribeJson(j));
  // Refusing other names turns a misspelt "keys" into a fault that quotes it.
  for (auto& [key, _] : j.items())
    if (key != "keys") return bad("a curve has only \"keys\", not \"" + key + "\"");
  if (!j.contains("keys")) return bad("the curve has no \"keys\"");
  const Json& keys = j["keys"];
  if (!keys.is_array()) return bad("\"keys\" must be a list of [time, value, inTangent, outTangent]");
  if (keys.size() > kMaxListLength) return bad("too many keys");
  std::vector<Keyframe> out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Keyframe key;
    if (!ToKey(keys[i], key))
      return bad("key " + std::to_string(i) + " must be [time, value] or [time, value, inTangent, outTangent], got " +
                 DescribeJson(keys[i]));
    // Equal times are allowed, so two keys can share a moment: times 0, 1, 1 pass, while 0, 2, 1
    // fail at key 2.
    if (!out.empty() && key.time < out.back().time)
      return bad("key " + std::to_string(i) + " comes before the key ahead of it (times must not decrease)");
    out.push_back(key);
  }
  type.setKeys(curve, std::move(out));
}

void ReadLayerMask(const Json& j, LayerMask& mask, const std::string& where, ReadContext& ctx) {
  if (j.is_string() && j.get<std::string>() == "Everything") {
    mask = kAllLayers;
    return;
  }
  if (!j.is_array()) {
    ctx.faults.Add(ctx.objectPath,
                   where + ": expected " + ExpectedForm(ValueKind::LayerMask) + ", got " + DescribeJson(j));
    return;
  }
  // Names are gathered in a local mask and the loop goes on after a bad one, so each unknown layer
  // is reported. `mask` changes only when all names were found; an empty list gives 0, no layers.
  LayerMask m = 0;
  bool ok = true;
  for (const Json& n : j) {
    int layer = n.is_string() ? Layers::NameToLayer(n.get<std::string>()) : -1;
    if (layer < 0) {
      ctx.faults.Add(ctx.objectPath, where + ": " + DescribeJson(n) + " is not the name of a layer");
      ok = false;
      continue;
    }
    m |= Layers::MaskOf(layer);
  }
  if (ok) mask = m;
}

void ReadTemplate(const Json& j, TemplateRef& ref, const std::string& where, ReadContext& ctx) {
  if (!j.is_string()) {
    ctx.faults.Add(ctx.objectPath,
                   where + ": expected " + std::string(ExpectedForm(ValueKind::Template)) + ", got " + DescribeJson(j));
    return;
  }
  std::string path = j.get<std::string>();
  // An empty string means no template: it clears the reference, and neither the path rules nor the
  // file test apply.
  if (path.empty()) {
    ref = TemplateRef();
    return;
  }
  std::string why;
  if (!IsSafeAssetPath(path, why)) {
    ctx.faults.Add(ctx.objectPath, where + ": the template path \"" + path + "\" is refused: " + why);
    return;
  }
  // Without an assets folder there is nowhere to look, so only the form of the path is checked.
  if (!ctx.assetsDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(JoinAssetPath(ctx.assetsDir, path), ec)) {
      ctx.faults.Add(ctx.objectPath, where + ": the template \"" + path + "\" does not exist in the assets folder");
      return;
    }
  }
  ref = TemplateRef(path);
}

void ReadList(const ValueType& type, const Json& j, void* value, const std::string& where, ReadContext& ctx,
              int depth) {
  if (!j.is_array()) {
    ctx.faults.Add(ctx.objectPath, where + ": expected " + ctx.types.Describe(type) + ", got " + DescribeJson(j));
    return;
  }
  // A fixed-size list is never resized, so its count must match exactly.
  if (type.fixedSize && j.size() != type.fixedCount) {
    ctx.faults.Add(ctx.objectPath, where + ": expected exactly " + std::to_string(type.fixedCount) + " elements, got " +
                                       std::to_string(j.size()));
    return;
  }
  if (j.size() > kMaxListLength) {
    ctx.faults.Add(ctx.objectPath, where + ": more than " + std::to_string(kMaxListLength) + " elements");
    return;
  }
  // Resizing comes before the first type.at, so that each element has storage to be read into, and
  // happens once, so addresses queued for references inside the elements are not moved by this
  // loop.
  if (!type.fixedSize) type.resize(value, j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    ReadValue(*type.element, j[i], type.at(value, i), where + "[" + std::to_string(i) + "]", ctx, depth + 1);
}

void ReadRecord(const ValueType& type, const Json& j, void* value, const std::string& where, ReadContext& ctx,
                int depth) {
  const TypeInfo* record = ctx.types.FindRecord(type.type);
  if (!record) {
    ctx.faults.Add(ctx.objectPath,
                   where + ": the record type " + ctx.types.DisplayName(type.type) + " is not registered");
    return;
  }
  if (!j.is_object()) {
    ctx.faults.Add(ctx.objectPath,
                   where + ": expected an object with the fields of " + record->name + ", got " + DescribeJson(j));
    return;
  }
  // Only the fields present in the JSON are visited; absent ones keep the value they had. An
  // unknown name is a fault, but the remaining fields are still read.
  for (auto& [key, fieldJson] : j.items()) {
    const FieldInfo* f = record->FindField(key);
    if (!f) {
      std::vector<std::string> names;
      for (auto& rf : record->fields) names.push_back(rf.name);
      // ClosestName returns an empty string when nothing is near enough, and the message then
      // lists the fields instead.
      std::string near = ClosestName(key, names);
      ctx.faults.Add(ctx.objectPath, where + ": " + record->name + " has no field \"" + key + "\"" +
                                         (near.empty() ? " (fields: " + record->FieldNames() + ")"
                                                       : " (did you mean \"" + near + "\"?)"));
      continue;
    }
    ReadValue(*f->type, fieldJson, f->In(TypeInfo::Owner(value)), where + "." + key, ctx, depth + 1);
  }
}

}  // namespace

// `value` must point to an object of the type that `type` describes, since the casts below are
// unchecked. `where` grows on the way down, as in "items[2].speed", so that a fault names the
// exact place.
void ReadValue(const ValueType& type, const Json& j, void* value, const std::string& where, ReadContext& ctx,
               int depth) {
  auto mismatch = [&] {
    ctx.faults.Add(ctx.objectPath, where + ": expected " + ExpectedForm(type.kind) + ", got " + DescribeJson(j));
  };
  if (depth > kMaxValueDepth) {
    ctx.faults.Add(ctx.objectPath, where + ": values nested deeper than " + std::to_string(kMaxValueDepth));
    return;
  }
  switch (type.kind) {
    case ValueKind::Bool:
      if (!j.is_boolean()) return mismatch();
      *static_cast<bool*>(value) = j.get<bool>();
      return;
    case ValueKind::Int: {
      // Only JSON integers pass: 2.0 is stored as a floating-point number and is refused.
      if (!j.is_number_integer()) return mismatch();
      // Large positive numbers are compared as unsigned, because reading 18446744073709551615 as a
      // signed 64-bit value would give -1 and slip through the range test.
      if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::uint64_t(INT_MAX)
                                 : (j.get<std::int64_t>() < INT_MIN || j.get<std::int64_t>() > INT_MAX)) {
        ctx.faults.Add(ctx.objectPath, where + ": " + DescribeJson(j) + " is out of the range of an int");
        return;
      }
      *static_cast<int*>(value) = int(j.get<std::int64_t>());
      return;
    }
    case ValueKind::Float: {
      float f = 0;
      if (!ToFloat(j, f)) return mismatch();
      *static_cast<float*>(value) = f;
      return;
    }
    case ValueKind::String:
      if (!j.is_string()) return mismatch();
      *static_cast<std::string*>(value) = j.get<std::string>();
      return;
    case ValueKind::TermKey:
      if (!j.is_string()) return mismatch();
      static_cast<TermKey*>(value)->key = j.get<std::string>();
      // Keys in use are collected for the caller; an empty key names no term and is left out.
      if (!j.get_ref<const std::string&>().empty()) ctx.termKeys.push_back(j.get<std::string>());
      return;
    case ValueKind::Enum: {
      const EnumInfo* e = ctx.types.FindEnum(type.type);
      if (!e) {
        ctx.faults.Add(ctx.objectPath, where + ": the enum " + ctx.types.DisplayName(type.type) + " is not registered");
        return;
      }
      if (!j.is_string()) return mismatch();
      std::int64_t v = 0;
      const std::string& name = j.get_ref<const std::string&>();
      if (!e->ValueOf(name, v)) {
        std::vector<std::string> names;
        for (auto& m : e->members) names.push_back(m.first);
        std::string near = ClosestName(name, names);
        ctx.faults.Add(ctx.objectPath, where + ": \"" + name + "\" is not a member of " + e->name +
                                           (near.empty() ? " (members: " + e->MemberNames() + ")"
                                                         : " (did you mean \"" + near + "\"?)"));
        return;
      }
      type.setEnum(value, v);
      return;
    }
    case ValueKind::Vec2: {
      float f[2];
      if (!ToFloats(j, 2, f)) return mismatch();
      *static_cast<Vec2*>(value) = Vec2(f[0], f[1]);
      return;
    }
    case ValueKind::Vec3: {
      // A scratch array, since ToFloats can fail after writing some elements: [1, 2, "x"] must
      // leave the vector as it was.
      float f[3];
      if (!ToFloats(j, 3, f)) return mismatch();
      *static_cast<Vec3*>(value) = Vec3(f[0], f[1], f[2]);
      return;
    }
    case ValueKind::Quat: {
      Quat q;
      if (!ReadQuat(j, q)) return mismatch();
      *static_cast<Quat*>(value) = q;
      return;
    }
    case ValueKind::Color: {
      Color c;
      if (!ReadColor(j, c)) return mismatch();
      *static_cast<Color*>(value) = c;
      return;
    }
    case ValueKind::Curve: return ReadCurve(type, j, value, where, ctx);
    case ValueKind::LayerMask: return ReadLayerMask(j, *static_cast<LayerMask*>(value), where, ctx);
    case ValueKind::Template: return ReadTemplate(j, *static_cast<TemplateRef*>(value), where, ctx);
    case ValueKind::List: return ReadList(type, j, value, where, ctx, depth);
    case ValueKind::Record: return ReadRecord(type, j, value, where, ctx, depth);
    case ValueKind::ObjectRef:
    case ValueKind::TransformRef:
    case ValueKind::ComponentRef: {
      if (j.is_null()) {
        type.setRef(value, nullptr);
        return;
      }
      // Ids run from 1 to INT_MAX. An unsigned number too large for 64 signed bits turns negative
      // in the conversion, so the first comparison refuses it.
      if (!j.is_number_integer() || j.get<std::int64_t>() <= 0 || j.get<std::int64_t>() > INT_MAX) return mismatch();
      PendingRef ref;
      // The entry keeps the address of the value and of its type, so both must stay where they are
      // until ctx.refs has been worked through.
      ref.handle = value;
      ref.type = &type;
      ref.id = j.get<std::int64_t>();
      ref.object = ctx.object;
      ref.where = where;
      ctx.refs.push_back(std::move(ref));
      return;
    }
  }
}

Json WriteValue(const ValueType& type, const void* value, const std::string& where, WriteContext& ctx) {
  // The accessors used for lists and records take a mutable pointer; nothing is changed through it
  // here.
  void* v = const_cast<void*>(value);
  switch (type.kind) {
    case ValueKind::Bool: return *static_cast<const bool*>(value);
    case ValueKind::Int: return *static_cast<const int*>(value);
    case ValueKind::Float: return CleanFloat(*static_cast<const float*>(value));
    case ValueKind::String: return *static_cast<const std::string*>(value);
    case ValueKind::TermKey: return static_cast<const TermKey*>(value)->key;
    case ValueKind::Enum: {
      std::int64_t n = type.getEnum(value);
      const EnumInfo* e = ctx.types.FindEnum(type.type);
      // An unregistered enum and a value without a member name both end up here with no name, and
      // the number is kept so that the value is not lost from the output.
      if (const std::string* name = e ? e->NameOf(n) : nullptr) return *name;
      ctx.warnings.Add(ctx.objectPath, where + ": the value " + std::to_string(n) + " has no member name in " +
                                           ctx.types.DisplayName(type.type) + "; written as a number");
      return n;
    }
    case ValueKind::Vec2: {
      auto& p = *static_cast<const Vec2*>(value);
      return Floats({p.x, p.y});
    }
    case ValueKind::Vec3: {
      auto& p = *static_cast<const Vec3*>(value);
      return Floats({p.x, p.y, p.z});
    }
    case ValueKind::Quat: {
      // The rotation is saved as three Euler degrees, the first form ReadQuat tries.
      Vec3 e = math::ToEuler(*static_cast<const Quat*>(value));
      return Floats({CleanAngle(e.x), CleanAngle(e.y), CleanAngle(e.z)});
    }
    case ValueKind::Color: {
      auto& c = *static_cast<const Color*>(value);
      Color back;
      // Hex when it says the same exactly, numbers otherwise.
      if (Color::FromHex(c.ToHex(), back) && back == c) {
        std::string hex = c.ToHex();
        // An opaque colour drops its alpha digits: "#ff8000ff" becomes "#ff8000".
        return c.a == 1.0f ? hex.substr(0, 7) : hex;
      }
      return Floats({c.r, c.g, c.b, c.a});
    }
    case ValueKind::Curve: {
      Json keys = Json::array();
      for (const Keyframe& k : type.getKeys(value))
        keys.push_back(
            Json::array({CleanFloat(k.time), CleanFloat(k.value), Tangent(k.inTangent), Tangent(k.outTangent)}));
      return Json{{"keys", keys}};
    }
    case ValueKind::LayerMask: {
      LayerMask m = *static_cast<const LayerMask*>(value);
      // Tested first, so a full mask needs no layer names and gives no warnings about unnamed
      // layers.
      if (m == kAllLayers) return "Everything";
      Json names = Json::array();
      for (int i = 0; i < Layers::kCount; ++i) {
        if (!(m & Layers::MaskOf(i))) continue;
        std::string n = Layers::LayerToName(i);
        // The list holds names only, and ReadLayerMask refuses anything else, so a layer without a
        // name cannot be written.
        if (n.empty())
          ctx.warnings.Add(ctx.objectPath, where + ": layer " + std::to_string(i) + " has no name and is left out");
        else
          names.push_back(n);
      }
      return names;
    }
    case ValueKind::Template: return static_cast<const TemplateRef*>(value)->path;
    case ValueKind::List: {
      Json a = Json::array();
      std::size_t n = type.count(value);
      for (std::size_t i = 0; i < n; ++i)
        a.push_back(WriteValue(*type.element, type.at(v, i), where + "[" + std::to_string(i) + "]", ctx));
      return a;
    }
    case ValueKind::Record: {
      Json o = Json::object();
      const TypeInfo* record = ctx.types.FindRecord(type.type);
      if (!record) {
        ctx.warnings.Add(ctx.objectPath, where + ": the record type " + ctx.types.DisplayName(type.type) +
                                             " is not registered; left out");
        return o;
      }
      for (const FieldInfo& f : record->fields) {
        void* field = f.In(TypeInfo::Owner(v));
        // Fields equal to the prototype are skipped. ReadRecord leaves absent fields alone, so the
        // value comes back complete only if it starts out equal to the prototype: with a default
        // speed of 5, a saved 5 is not in the file at all.
        if (ctx.types.Equal(*f.type, field, f.In(record->prototype))) continue;
        o[f.name] = WriteValue(*f.type, field, where + "." + f.name, ctx);
      }
      return o;
    }
    case ValueKind::ObjectRef:
    case ValueKind::TransformRef:
    case ValueKind::ComponentRef: {
      Tracked* target = type.getRef(value);
      if (!target) return nullptr;
      // idOf gives the id under which the target is saved; zero or less means that it is not among
      // the saved objects.
      std::int64_t id = ctx.idOf(type, target);
      if (id <= 0) {
        ctx.warnings.Add(ctx.objectPath, where + ": refers to something outside the saved objects; written as null");
        return nullptr;
      }
      return id;
    }
  }
  return nullptr;
}

// Calls `fn` for each non-null reference held by the value, going down through lists and records.
// `fn` also gets the ValueType of the reference itself, not that of the list or record around it.
// A record type that is not registered is passed over in silence.
void ForEachRef(const TypeRegistry& types, const ValueType& type, const void* value,
                const std::function<void(const ValueType&, Tracked*)>& fn) {
  void* v = const_cast<void*>(value);
  switch (type.kind) {
    case ValueKind::ObjectRef:
    case ValueKind::TransformRef:
    case ValueKind::ComponentRef:
      if (Tracked* t = type.getRef(value)) fn(type, t);
      return;
    case ValueKind::List: {
      std::size_t n = type.count(value);
      for (std::size_t i = 0; i < n; ++i) ForEachRef(types, *type.element, type.at(v, i), fn);
      return;
    }
    case ValueKind::Record:
      if (const TypeInfo* record = types.FindRecord(type.type))
        for (const FieldInfo& f : record->fields) ForEachRef(types, *f.type, f.In(TypeInfo::Owner(v)), fn);
      return;
    default: return;
  }
}

// Finds the candidate with the fewest single-letter edits from `name`, ignoring case, for "did you
// mean" hints. The result keeps the candidate's own spelling, and is empty when none is close
// enough.
std::string ClosestName(const std::string& name, const std::vector<std::string>& candidates) {
  auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string a = lower(name);
  std::string best;
  // One more than the largest distance accepted: a name of 5 letters allows max(2, 1) = 2 edits,
  // one of 12 letters allows 4.
  std::size_t bestDistance = std::max<std::size_t>(2, a.size() / 3) + 1;
  for (const std::string& candidate : candidates) {
    std::string b = lower(candidate);
    // The work grows with the product of both lengths, so long names get no suggestion.
    if (a.size() > 64 || b.size() > 64) continue;
    // Edit distance, one row at a time.
    std::vector<std::size_t> row(b.size() + 1);
    // Row zero: turning an empty prefix into the first j letters takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= b.size(); ++j) {
        // Before the update row[j] still belongs to the previous row, while row[j - 1] is already
        // the new one. The old value is saved because the next column needs it as its diagonal.
        std::size_t up = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = up;
      }
    }
    // A strict comparison, so the earlier candidate wins a tie. "hieght" against "height" costs 2,
    // within the limit of 2 for six letters, and is suggested.
    if (row[b.size()] < bestDistance) {
      bestDistance = row[b.size()];
      best = candidate;
    }
  }
  return best;
}

}  // namespace engine
