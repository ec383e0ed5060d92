/*
 * Turns one parsed layout file into node recipes: lists of build steps that add and fill
 * components when a scene is built. The constructor takes in the shared colours, styles, pictures
 * and parts; Element then merges an element with its part, names it, and runs Place, Components
 * and Ui in that order before it goes on to the children. The order counts, because later steps
 * look up what earlier ones added: an image reads the rectangle, a button takes the image. Steps
 * own what they capture, by value or shared pointer, so they need neither the JSON nor the reader
 * afterwards. Most wrong values are logged and replaced by a default while reading, not while
 * building.
 */
#include "content/LayoutReader.h"

#include <array>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picking.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "rules/Json.h"

namespace sn::content {

using nlohmann::json;

namespace {

// The limit either way for numbers and vector parts whose caller sets no range of its own.
constexpr float kFar = 1e6f;

// A component is read once, into a pattern of its own type; each build of the node copies the
// listed fields of that pattern onto the component it adds.
template <class T, class... Field>
T& CopyFields(const T& from, T& to, Field... fields) {
    ((to.*fields = from.*fields), ...);
    // Returned so that a step can go on with the new component, as the canvas does for its camera
    // and the image for its size.
    return to;
}

// Optional fields of one object: absent ones keep the given default silently; wrong ones keep it
// and log one line naming the file and the field.
class Fields {
  public:
    // The dot joins the place to the field, so a fault in "size" of the element Menu/Play is named
    // "Menu/Play.size".
    Fields(const json& object, const std::string& source, const std::string& where)
        : fields_(object, source, rules::ReadMode::Lenient, faults_, where + ".") {}

    // Null when the field is absent, which is no fault; the callers use it to tell "not given"
    // from "given but wrong".
    const json* Has(std::string_view name) { return fields_.Find(name); }
    void Refuse(std::string_view name, std::string_view why) {
        fields_.Refuse(name, why);
        Log();
    }

    // Both ends of the range are allowed.
    float Number(std::string_view name, float fallback, float min = -kFar, float max = kFar) {
        const json* v = Has(name);
        if (!v) return fallback;
        // The type is tested first because get<double>() throws on a value that is not a number.
        // The range is checked as a double, before the value is narrowed to a float.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min ||
            v->get<double>() > max) {
            Refuse(name, fmt::format("expected a number from {} to {}", min, max));
            return fallback;
        }
        return v->get<float>();
    }
    // The result starts as the fallback, and Log runs at once so that a fault from Int is not held
    // back until a later field.
    int Whole(std::string_view name, int fallback, int min, int max) {
        int out = fallback;
        if (Has(name)) fields_.Int(name, out, min, max);
        Log();
        return out;
    }
    bool Flag(std::string_view name, bool fallback) {
        bool out = fallback;
        if (Has(name)) fields_.Bool(name, out);
        Log();
        return out;
    }
    // An empty string in the file is returned as it is, so callers that test for empty treat it
    // like an absent field.
    std::string Name(std::string_view name, std::string fallback = {}) {
        const json* v = Has(name);
        if (!v) return fallback;
        if (!v->is_string()) {
            Refuse(name, "expected a name");
            return fallback;
        }
        return v->get<std::string>();
    }
    // Reads exactly N numbers or none: a wrong list gives the whole fallback, never a mix of both.
    template <int N>
    glm::vec<N, float> Vector(std::string_view name, glm::vec<N, float> fallback) {
        std::vector<float> v;
        const bool taken = Has(name) && fields_.Floats(name, v, N, -kFar, kFar);
        Log();
        if (!taken) return fallback;
        // Reached only when Floats has accepted the list; the loop relies on it having delivered N
        // values.
        glm::vec<N, float> out;
        for (int i = 0; i < N; ++i) out[i] = v[size_t(i)];
        return out;
    }
    // One of a few names, as its index.
    template <size_t N>
    int Choice(std::string_view name, const std::array<const char*, N>& names, int fallback) {
        // A value that is not a string has been logged by Name and comes back empty, so it takes
        // the fallback here without a second line. Several callers cast the index to an enum, so
        // their name lists must stay in the order of that enum's values.
        const std::string v = Name(name);
        if (v.empty()) return fallback;
        for (size_t i = 0; i < N; ++i)
            if (v == names[i]) return int(i);
        // Lists the accepted names in the log line, as in "left", "center", "right".
        std::string known;
        for (const char* n : names) known += fmt::format("{}\"{}\"", known.empty() ? "" : ", ", n);
        Refuse(name, "expected one of " + known);
        return fallback;
    }

  private:
    // Each fault is logged as it is found.
    void Log() {
        // The list is emptied after logging; otherwise each later call would log the earlier
        // faults again.
        for (const std::string& fault : faults_.faults) LogWarn(fault);
        faults_.faults.clear();
    }

    // Must stay declared above fields_: members are constructed in the order of declaration, and
    // fields_ is handed this object in the constructor.
    rules::Status faults_;
    rules::JsonFields fields_;
};

// Anchors and pivots by the edge or corner they name, else as two fractions.
glm::vec2 Spot(Fields& f, std::string_view name, glm::vec2 fallback) {
    // An absent field also goes to Vector, which returns the fallback without a log line.
    const json* v = f.Has(name);
    if (!v || !v->is_string()) return f.Vector<2>(name, fallback);
    // The two tables run in parallel, with y growing upwards: "top-right" is index 6 in both and
    // gives {1, 1}. A new name needs its spot at the same index.
    static const std::array<const char*, 9> names = {
        "center", "top", "bottom", "left", "right", "top-left", "top-right", "bottom-left", "bottom-right"};
    static const std::array<glm::vec2, 9> spots = {glm::vec2{0.5f, 0.5f}, {0.5f, 1.0f}, {0.5f, 0.0f},
                                                   {0.0f, 0.5f},          {1.0f, 0.5f}, {0.0f, 1.0f},
                                                   {1.0f, 1.0f},          {0.0f, 0.0f}, {1.0f, 0.0f}};
    // The fallback -1 lies outside the table, so it marks a name that was not found; Choice has
    // already logged it.
    const int i = f.Choice(name, names, -1);
    return i < 0 ? fallback : spots[size_t(i)];
}

// Objects merge key by key (the element's own keys win), children add up, anything else is replaced.
void MergeInto(json& base, const json& over) {
    // Works in place on base. With a base of size [100, 40] and bold true, an over of size [200,
    // 40] gives [200, 40] and keeps bold: lists other than "children" are replaced whole, not
    // number by number.
    for (const auto& [key, value] : over.items()) {
        if (key == "children" && base.contains(key) && base[key].is_array() && value.is_array()) {
            // The base's children stay in front, so a part's own children come before those the
            // element adds.
            for (const auto& c : value) base[key].push_back(c);
        } else if (base.contains(key) && base[key].is_object() && value.is_object() && key != "use") {
            // Lets an element change one field of a component its part sets up, such as the colour
            // in "image", and keep the rest.
            MergeInto(base[key], value);
        } else {
            base[key] = value;
        }
    }
}

}  // namespace

// Reads the shared tables that elements refer to by name. A table the file lacks is skipped
// silently; one that is not an object is logged and skipped.
LayoutReader::LayoutReader(const json& file, std::string source) : source_(std::move(source)) {
    auto table = [&](const char* name) -> const json* {
        auto it = file.find(name);
        if (it == file.end()) return nullptr;
        if (it->is_object()) return &*it;
        LogWarnF("{}: \"{}\" is not an object of named entries; left out", source_, name);
        return nullptr;
    };
    // An entry may name another colour that was read before it. The JSON library walks an object's
    // keys in sorted order, so that means one earlier in the alphabet, not earlier in the file. A
    // wrong entry becomes white.
    if (const json* colours = table("colors"))
        for (const auto& [name, value] : colours->items())
            colours_[name] = Colour(value, "colors." + name, glm::vec4(1.0f));
    // Styles are kept as raw JSON and read only once merged into a text, so their faults are
    // logged at the texts that use them.
    if (const json* styles = table("styles"))
        for (const auto& [name, value] : styles->items()) styles_[name] = value;
    if (const json* pictures = table("pictures")) {
        for (const auto& [name, value] : pictures->items()) {
            Fields f(value, source_, "pictures." + name);
            Picture p;
            p.size = f.Vector<2>("size", p.size);
            // One number stands for all four sides: 12 gives {12, 12, 12, 12}. The minimum of 0
            // applies only to this short form.
            if (const json* b = f.Has("border"); b && b->is_number())
                p.border = glm::vec4(f.Number("border", 0.0f, 0.0f));
            else
                p.border = f.Vector<4>("border", p.border);
            pictures_[name] = p;
        }
    }
    // Parts stay raw too, since their fields have meaning only after WithPart has merged them with
    // an element.
    if (const json* parts = table("parts"))
        for (const auto& [name, value] : parts->items()) parts_[name] = value;
}

// Takes a name from the colour table, a hex string or a list of numbers. Whatever fits none of
// these falls through to the one log line at the end and gives the fallback.
glm::vec4 LayoutReader::Colour(const json& value, const std::string& where, glm::vec4 fallback) const {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (auto it = colours_.find(s); it != colours_.end()) return it->second;
        if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
            // Starts at 1 throughout, so the forms without an alpha come out opaque.
            glm::vec4 c{1.0f};
            bool ok = true;
            // Steps over the pairs of digits behind the '#'. "#ff8000" has size 7, so i is 0, 2
            // and 4, the pairs are ff, 80 and 00, and the colour is 1, 0.502, 0 with alpha 1. With
            // size 9, i also reaches 6 and fills the alpha.
            for (size_t i = 0; i + 1 < s.size() && ok; i += 2) {
                const std::string byte = s.substr(i + 1, 2);
                char* end = nullptr;
                const long v = std::strtol(byte.c_str(), &end, 16);
                // strtol stops at the first character it cannot use, so the pair counts only if
                // both characters were consumed.
                ok = end == byte.c_str() + 2;
                c[int(i / 2)] = float(v) / 255.0f;
            }
            if (ok) return c;
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // List values are taken as they stand, neither divided by 255 nor limited to 0 to 1.
        glm::vec4 c{1.0f};
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            ok = ok && value[i].is_number();
            if (ok) c[int(i)] = value[i].get<float>();
        }
        if (ok) return c;
    }
    LogWarnF(
        "{}: field \"{}\" is not a colour (a name from \"colors\", \"#rrggbb\" or 3 or 4 numbers); using "
        "the built-in value",
        source_, where);
    return fallback;
}

// Returns the element laid over the part it uses. A part may itself use a part; the innermost is
// the base, and each outer level overrides it.
json LayoutReader::WithPart(const json& element, const std::string& path, int depth) const {
    auto use = element.find("use");
    if (use == element.end()) return element;
    const std::string name = use->is_string() ? use->get<std::string>() : std::string();
    auto part = parts_.find(name);
    // The depth limit ends a chain of "use" entries that leads back to itself. Depths 0 to 8 still
    // merge; a "use" met at depth 9 is logged and ignored, and the fields merged so far are kept.
    if (part == parts_.end() || depth > 8) {
        LogWarnF("{}: field \"{}.use\" names no part of \"parts\"; left out", source_, path);
        return element;
    }
    // The part has to be the base and the element the overlay; the other way round the part would
    // override the element's own fields.
    json merged = WithPart(part->second, path, depth + 1);
    MergeInto(merged, element);
    merged.erase("use");
    return merged;
}

// Reads one element and, through recursion, all below it. An element that is left out takes its
// children with it.
std::optional<NodeRecipe> LayoutReader::Element(const json& raw, const std::string& parentPath) {
    if (!raw.is_object()) {
        LogWarnF("{}: an element under \"{}\" is not an object; left out", source_, parentPath);
        return std::nullopt;
    }
    // Merged before the name is looked up, because the part may supply the name. That is why a
    // fault in "use" is logged with "?" in place of the name.
    const json e = WithPart(raw, parentPath + "/?", 0);
    auto name = e.find("name");
    if (name == e.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        LogWarnF("{}: an element under \"{}\" has no name; left out", source_, parentPath);
        return std::nullopt;
    }
    NodeRecipe r;
    r.name = name->get<std::string>();
    const std::string path = parentPath.empty() ? r.name : parentPath + "/" + r.name;
    // These three push build steps, and the order of the calls is the order of the steps. Moving
    // Ui in front of Place would leave an image step without the rectangle it takes its size from.
    Place(e, path, r);
    Components(e, path, r);
    Ui(e, path, r);
    Fields f(e, source_, path);
    r.hidden = f.Flag("hidden", false);
    // Children keep the order of the list. A value that is not a list is logged and treated as an
    // empty one.
    if (const json* children = f.Has("children")) {
        if (!children->is_array()) f.Refuse("children", "expected a list of elements");
        for (const json& c : children->is_array() ? *children : json::array())
            if (auto child = Element(c, path)) r.children.push_back(std::move(*child));
    }
    return r;
}

// The tag, the interface rectangle and the transform.
void LayoutReader::Place(const json& e, const std::string& path, NodeRecipe& r) {
    Fields f(e, source_, path);
    // The tag is captured by value, as the string read here is gone by the time the step runs.
    if (std::string tag = f.Name("tag"); !tag.empty()) r.steps.push_back([tag](Node& n) { n.tag = tag; });
    const bool stretch = f.Flag("stretch", false);
    const bool safe = f.Flag("safeArea", false);
    // One of these fields is enough to give the element a rectangle; the others then take their
    // defaults. An element with none of them, and no "landscape", gets no UiRect from here.
    if (f.Has("anchor") || f.Has("pivot") || f.Has("size") || stretch || safe) {
        const glm::vec2 anchor = Spot(f, "anchor", {0.5f, 0.5f});
        // The pivot follows the anchor unless given, so an element anchored "top-right" also has
        // its own top right corner as pivot and lies inside its parent's corner.
        const glm::vec2 pivot = Spot(f, "pivot", anchor);
        const glm::vec2 size = f.Vector<2>("size", {100.0f, 100.0f});
        r.steps.push_back([=](Node& n) {
            auto* rect = n.AddComponent<UiRect>(size);
            rect->SetAnchor(anchor);
            rect->SetPivot(pivot);
            if (stretch) rect->Stretch();
            rect->SetSafeArea(safe);
        });
    }
    if (const json* l = f.Has("landscape")) {
        if (!l->is_object()) {
            f.Refuse("landscape", "expected an object of placement fields");
        } else {
            Fields w(*l, source_, path + ".landscape");
            // Only the fields that "landscape" names are set; the rest stay unset in the
            // placement.
            UiRect::Wide wide;
            if (w.Has("anchor")) wide.anchorMin = wide.anchorMax = Spot(w, "anchor", {0.5f, 0.5f});
            // A new anchor moves the pivot too, as in the normal placement: "left" alone gives the
            // pivot {0, 0.5}.
            if (w.Has("pivot") || w.Has("anchor"))
                wide.pivot = Spot(w, "pivot", wide.anchorMin.value_or(glm::vec2(0.5f)));
            if (w.Has("size")) wide.sizeDelta = w.Vector<2>("size", {100.0f, 100.0f});
            // The shift is the difference from the normal offset, not the landscape offset itself:
            // with offset [0, -100] and landscape offset [0, -40] it is {0, 60}.
            if (w.Has("offset"))
                wide.shift = w.Vector<2>("offset", glm::vec2(0.0f)) - f.Vector<2>("offset", glm::vec2(0.0f));
            if (w.Has("safeArea")) wide.safeArea = w.Flag("safeArea", false);
            r.steps.push_back([wide](Node& n) {
                auto* rect = n.GetComponent<UiRect>();
                // "landscape" may be the only placement field of an element, in which case no
                // earlier step has added a rectangle.
                if (!rect) rect = n.AddComponent<UiRect>();
                rect->SetWidePlacement(wide);
            });
        }
    }
    // "offset" is flat, with z at 0, and wins over "position" when an element has both.
    if (f.Has("offset")) {
        const glm::vec2 offset = f.Vector<2>("offset", glm::vec2(0.0f));
        r.steps.push_back([offset](Node& n) { n.SetLocalPosition({offset, 0.0f}); });
    } else if (f.Has("position")) {
        const glm::vec3 position = f.Vector<3>("position", glm::vec3(0.0f));
        r.steps.push_back([position](Node& n) { n.SetLocalPosition(position); });
    }
    // "euler" wins over "lookAlong". The first sets the rotation relative to the parent, the
    // second goes through SetRotation.
    if (f.Has("euler")) {
        const glm::vec3 euler = f.Vector<3>("euler", glm::vec3(0.0f));
        r.steps.push_back([euler](Node& n) { n.SetLocalEulerAngles(euler); });
    } else if (f.Has("lookAlong")) {
        const glm::vec3 along = f.Vector<3>("lookAlong", {0.0f, 0.0f, 1.0f});
        // A zero vector has no direction and cannot be normalised, so it adds no step and the node
        // keeps its rotation.
        if (glm::length(along) > 0.0f) {
            const glm::quat q = glm::quatLookAtLH(glm::normalize(along), glm::vec3(0, 1, 0));
            r.steps.push_back([q](Node& n) { n.SetRotation(q); });
        }
    }
    // A single number scales all three axes alike: 2 gives {2, 2, 2}.
    if (const json* s = f.Has("scale")) {
        const glm::vec3 scale =
            s->is_number() ? glm::vec3(f.Number("scale", 1.0f)) : f.Vector<3>("scale", glm::vec3(1.0f));
        r.steps.push_back([scale](Node& n) { n.SetLocalScale(scale); });
    }
    // A camera aimed at a point from a distance along its own view.
    if (const json* aim = f.Has("aim")) {
        Fields a(*aim, source_, path + ".aim");
        const glm::vec3 target = a.Vector<3>("target", glm::vec3(0.0f));
        const float distance = a.Number("distance", 10.0f, 0.0f);
        // Has to come after the rotation steps, as it reads the node's forward direction, and it
        // replaces the position set above. With target {0, 1, 0}, forward {0, 0, 1} and distance
        // 10 the node ends up at {0, 1, -10}.
        r.steps.push_back([=](Node& n) { n.SetPosition(target - n.Forward() * distance); });
    }
}

// Elements with the same shape share one mesh, which stays const because changing it would change
// them all.
std::shared_ptr<const Mesh> LayoutReader::MeshOf(const json& m, const std::string& where) {
    json shape = m;
    // The look belongs to the material, so it is taken out of the key: a red box and a blue box of
    // one size find the same mesh.
    for (const char* look : {"color", "specular", "shininess"}) shape.erase(look);
    // Keys are dumped in sorted order, so the order of the fields in the file does not matter. A
    // default that is written out does make a different key, and so a second, equal mesh.
    const std::string key = shape.dump();
    if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    Fields f(m, source_, where);
    static const std::array<const char*, 6> shapes = {"box",    "roundedBox", "cylinder", "roundedCylinder",
                                                      "sphere", "capsule"};
    // Serves the round shapes as their radius and the rounded box as the radius of its edges.
    const float radius = f.Number("radius", 0.5f, 0.0f);
    const float height = f.Number("height", 1.0f, 0.0f);
    const glm::vec3 size = f.Vector<3>("size", glm::vec3(1.0f));
    Mesh mesh;
    // The case numbers are indices into the names above and must change with them. An absent or
    // unknown shape gives a box. The segment counts are read inside the cases because their
    // defaults and lowest values differ by shape.
    switch (f.Choice("shape", shapes, 0)) {
        case 0:
            mesh = Mesh::Box(size);
            break;
        case 1:
            mesh = Mesh::RoundedBox(size, radius, f.Whole("segments", 4, 1, 64));
            break;
        case 2:
            mesh = Mesh::Cylinder(radius, height, f.Whole("segments", 40, 3, 256));
            break;
        case 3:
            mesh = Mesh::RoundedCylinder(radius, height, f.Number("edge", 0.1f, 0.0f),
                                         f.Whole("segments", 40, 3, 256), f.Whole("edgeSegments", 4, 1, 64));
            break;
        case 4:
            mesh = Mesh::Sphere(radius, f.Whole("segments", 32, 3, 256), f.Whole("rings", 16, 2, 256));
            break;
        default:
            mesh =
                Mesh::Capsule(radius, height, f.Whole("segments", 32, 3, 256), f.Whole("rings", 8, 1, 256));
            break;
    }
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    meshes_[key] = shared;
    return shared;
}

// The world's components: camera, looks, light, mesh, sprite, line and pick volume.
void LayoutReader::Components(const json& e, const std::string& path, NodeRecipe& r) {
    Fields f(e, source_, path);
    // Hands back the default silently when the colour is absent; Colour itself would log the lack
    // of a value as a fault.
    auto colourOf = [&](Fields& c, const char* name, const std::string& where, glm::vec4 fallback) {
        const json* v = c.Has(name);
        return v ? Colour(*v, where + "." + name, fallback) : fallback;
    };
    if (const json* v = f.Has("camera")) {
        const std::string where = path + ".camera";
        Fields c(*v, source_, where);
        // The pattern starts with the component's own defaults, and each read passes the current
        // value as its fallback, so the defaults are not repeated here.
        auto read = std::make_shared<Camera>();
        Camera& d = *read;
        d.orthographic = c.Flag("orthographic", d.orthographic);
        d.orthographicSize = c.Number("size", d.orthographicSize, 0.0f);
        d.fieldOfView = c.Number("fov", d.fieldOfView, 1.0f, 179.0f);
        d.nearClip = c.Number("near", d.nearClip, 0.0f);
        d.farClip = c.Number("far", d.farClip, 0.0f);
        d.clearColor = colourOf(c, "clear", where, d.clearColor);
        // A field that is read above but not listed here never reaches the node, so a new field
        // needs adding in both places.
        r.steps.push_back([read](Node& n) {
            CopyFields(*read, *n.AddComponent<Camera>(), &Camera::orthographic, &Camera::orthographicSize,
                       &Camera::fieldOfView, &Camera::nearClip, &Camera::farClip, &Camera::clearColor);
        });
    }
    if (const json* v = f.Has("look")) {
        const std::string where = path + ".look";
        Fields c(*v, source_, where);
        auto read = std::make_shared<RenderSettings>();
        RenderSettings& s = *read;
        // Goes through a four-part colour because Colour returns one, then drops the alpha.
        auto rgb = [&](const char* name, glm::vec3 fallback) {
            return glm::vec3(colourOf(c, name, where, glm::vec4(fallback, 1.0f)));
        };
        s.ambientSky = rgb("ambientSky", s.ambientSky);
        s.ambientGround = rgb("ambientGround", s.ambientGround);
        s.ambientIntensity = c.Number("ambientIntensity", s.ambientIntensity, 0.0f);
        s.gradient = c.Flag("gradient", s.gradient);
        s.backgroundTop = rgb("backgroundTop", s.backgroundTop);
        s.backgroundBottom = rgb("backgroundBottom", s.backgroundBottom);
        r.steps.push_back([read](Node& n) {
            using R = RenderSettings;
            CopyFields(*read, *n.AddComponent<R>(), &R::ambientSky, &R::ambientGround, &R::ambientIntensity,
                       &R::gradient, &R::backgroundTop, &R::backgroundBottom);
        });
    }
    if (const json* v = f.Has("light")) {
        const std::string where = path + ".light";
        Fields c(*v, source_, where);
        static const std::array<const char*, 2> types = {"directional", "point"};
        // The type goes in through the constructor, here and again in the step, so it is not among
        // the copied fields.
        auto read = std::make_shared<Light>(Light::Type(c.Choice("type", types, 0)));
        Light& d = *read;
        d.color = glm::vec3(colourOf(c, "color", where, glm::vec4(d.color, 1.0f)));
        d.intensity = c.Number("intensity", d.intensity, 0.0f);
        d.range = c.Number("range", d.range, 0.0f);
        r.steps.push_back([read](Node& n) {
            CopyFields(*read, *n.AddComponent<Light>(read->type), &Light::color, &Light::intensity,
                       &Light::range);
        });
    }
    if (const json* v = f.Has("mesh")) {
        const std::string where = path + ".mesh";
        Fields c(*v, source_, where);
        Material m;
        m.color = colourOf(c, "color", where, m.color);
        m.specular = c.Number("specular", m.specular, 0.0f);
        m.shininess = c.Number("shininess", m.shininess, 0.0f);
        // The mesh is shared between elements, while the material is this element's own and is
        // captured by value.
        auto mesh = MeshOf(*v, where);
        r.steps.push_back([mesh, m](Node& n) { n.AddComponent<MeshRenderer>(mesh, m); });
    }
    if (const json* v = f.Has("sprite")) {
        const std::string where = path + ".sprite";
        Fields c(*v, source_, where);
        auto read = std::make_shared<SpriteRenderer>();
        SpriteRenderer& s = *read;
        // Only the name is taken: unlike an image, a sprite does not get its size from the
        // "pictures" table.
        s.texture = c.Name("picture");
        s.size = c.Vector<2>("size", s.size);
        s.pivot = c.Vector<2>("pivot", s.pivot);
        s.color = colourOf(c, "color", where, s.color);
        s.billboard = c.Flag("billboard", s.billboard);
        s.additive = c.Flag("additive", s.additive);
        s.sortingOrder = c.Whole("sortingOrder", s.sortingOrder, -1000000, 1000000);
        r.steps.push_back([read](Node& n) {
            using S = SpriteRenderer;
            CopyFields(*read, *n.AddComponent<S>(), &S::texture, &S::size, &S::pivot, &S::color,
                       &S::billboard, &S::additive, &S::sortingOrder);
        });
    }
    if (const json* v = f.Has("line")) {
        const std::string where = path + ".line";
        Fields c(*v, source_, where);
        auto read = std::make_shared<LineRenderer>();
        LineRenderer& d = *read;
        // The file sets how the line looks and in which space it lies; its points are not read
        // here.
        d.startWidth = c.Number("startWidth", d.startWidth, 0.0f);
        d.endWidth = c.Number("endWidth", d.endWidth, 0.0f);
        d.startColor = colourOf(c, "startColor", where, d.startColor);
        d.endColor = colourOf(c, "endColor", where, d.endColor);
        d.useWorldSpace = c.Flag("worldSpace", d.useWorldSpace);
        d.loop = c.Flag("loop", d.loop);
        r.steps.push_back([read](Node& n) {
            using L = LineRenderer;
            CopyFields(*read, *n.AddComponent<L>(), &L::startWidth, &L::endWidth, &L::startColor,
                       &L::endColor, &L::useWorldSpace, &L::loop);
        });
    }
    if (const json* v = f.Has("pick")) {
        Fields c(*v, source_, path + ".pick");
        const glm::vec3 centre = c.Vector<3>("center", glm::vec3(0.0f));
        const glm::vec3 size = c.Vector<3>("size", glm::vec3(1.0f));
        // Centre and size are plain values, so no pattern object is needed.
        r.steps.push_back([=](Node& n) { n.AddComponent<PickVolume>(centre, size); });
    }
}

// The interface's components: canvas, image, text and button.
void LayoutReader::Ui(const json& e, const std::string& path, NodeRecipe& r) {
    Fields f(e, source_, path);
    if (const json* v = f.Has("canvas")) {
        Fields c(*v, source_, path + ".canvas");
        static const std::array<const char*, 2> modes = {"overlay", "camera"};
        auto read = std::make_shared<Canvas>();
        Canvas& d = *read;
        d.mode = Canvas::Mode(c.Choice("mode", modes, 0));
        d.referenceResolution = c.Vector<2>("reference", d.referenceResolution);
        d.matchWidthOrHeight = c.Number("match", d.matchWidthOrHeight, 0.0f, 1.0f);
        d.planeDistance = c.Number("planeDistance", d.planeDistance, 0.0f);
        d.sortOrder = c.Whole("sortOrder", d.sortOrder, -1000000, 1000000);
        // Kept as a name, because the node it means belongs to a scene and must be looked up anew
        // on each build.
        const std::string cameraNode = c.Name("camera");
        r.steps.push_back([read, cameraNode](Node& n) {
            using C = Canvas;
            auto& canvas = CopyFields(*read, *n.AddComponent<C>(), &C::mode, &C::referenceResolution,
                                      &C::matchWidthOrHeight, &C::planeDistance, &C::sortOrder);
            // The camera is a node of the scene built before the interface.
            Scene* scene = n.GetEngine().TargetScene();
            // A camera name that finds no node leaves the canvas's camera as it was, without a log
            // line.
            Node* cam = scene && !cameraNode.empty() ? scene->Find(cameraNode) : nullptr;
            if (cam) canvas.camera = cam->GetComponent<Camera>();
        });
    }
    if (const json* v = f.Has("image")) {
        const std::string where = path + ".image";
        Fields c(*v, source_, where);
        auto read = std::make_shared<Image>();
        Image& d = *read;
        d.sprite.texture = c.Name("picture");
        // The "pictures" entry is looked up while reading, so its size and border are already in
        // the pattern when the steps run.
        const auto picture = pictures_.find(d.sprite.texture);
        const bool known = picture != pictures_.end();
        if (known) {
            d.sprite.size = picture->second.size;
            d.sprite.border = picture->second.border;
            // A border on one side is enough to draw the picture sliced; "type" and "fill" below
            // can still change that.
            if (d.sprite.border != glm::vec4(0.0f)) d.type = Image::Type::Sliced;
        }
        if (const json* colour = c.Has("color")) d.color = Colour(*colour, where + ".color", d.color);
        d.raycastTarget = c.Flag("raycast", d.raycastTarget);
        d.preserveAspect = c.Flag("preserveAspect", d.preserveAspect);
        static const std::array<const char*, 3> types = {"simple", "sliced", "filled"};
        // The type chosen so far is the fallback, so the border's choice holds unless the file
        // names a type.
        d.type = Image::Type(c.Choice("type", types, int(d.type)));
        if (const json* fill = c.Has("fill")) {
            Fields fc(*fill, source_, where + ".fill");
            static const std::array<const char*, 3> methods = {"horizontal", "vertical", "radial360"};
            // Giving "fill" makes the image filled whatever "type" says, which is why it is read
            // after it.
            d.type = Image::Type::Filled;
            d.fillMethod = Image::FillMethod(fc.Choice("method", methods, 0));
            d.fillAmount = fc.Number("amount", 1.0f, 0.0f, 1.0f);
            d.fillOrigin = fc.Whole("origin", 0, 0, 3);
            d.fillClockwise = fc.Flag("clockwise", true);
        }
        r.steps.push_back([read, known](Node& n) {
            using I = Image;
            auto& img = CopyFields(*read, *n.AddComponent<I>(), &I::sprite, &I::color, &I::raycastTarget,
                                   &I::preserveAspect, &I::type, &I::fillMethod, &I::fillAmount,
                                   &I::fillOrigin, &I::fillClockwise);
            // A picture the file does not size draws at its element's size.
            if (!known)
                if (auto* rect = n.GetComponent<UiRect>()) img.sprite.size = rect->SizeDelta();
        });
    }
    if (const json* v = f.Has("text")) {
        const std::string where = path + ".text";
        // Works on a copy, since a style may be merged in. A value that is not an object is logged
        // and read as an empty one, so the text is still added with its defaults.
        json text = v->is_object() ? *v : json::object();
        if (!v->is_object()) f.Refuse("text", "expected an object");
        if (auto style = text.find("style"); style != text.end()) {
            auto s = style->is_string() ? styles_.find(style->get<std::string>()) : styles_.end();
            if (s == styles_.end()) {
                f.Refuse("text.style", "names no entry of \"styles\"");
            } else {
                // The style is the base and the text's own fields win: a style of size 48 and bold
                // true under a text of size 60 gives 60 and bold. A "style" inside a style is not
                // followed, as the merge is done once.
                json merged = s->second;
                MergeInto(merged, text);
                text = std::move(merged);
            }
        }
        Fields c(text, source_, where);
        auto read = std::make_shared<Text>();
        Text& d = *read;
        d.text = c.Name("text");
        d.term = c.Name("term");
        d.fontSize = c.Number("size", d.fontSize, 1.0f, 1000.0f);
        if (const json* colour = c.Has("color")) d.color = Colour(*colour, where + ".color", d.color);
        d.bold = c.Flag("bold", d.bold);
        static const std::array<const char*, 3> aligns = {"left", "center", "right"};
        // The names must keep the order of Text::Align, as the index is cast to it.
        d.align = Text::Align(c.Choice("align", aligns, int(d.align)));
        r.steps.push_back([read](Node& n) {
            CopyFields(*read, *n.AddComponent<Text>(), &Text::text, &Text::term, &Text::fontSize,
                       &Text::color, &Text::bold, &Text::align);
        });
    }
    if (const json* v = f.Has("button")) {
        bool interactable = true;
        if (v->is_object()) {
            Fields c(*v, source_, path + ".button");
            interactable = c.Flag("interactable", true);
            // The click is stored on the recipe and not as a step: it is only a name such as
            // "ButtonManager.Replay", the form BindClicks matches to a controller's handler.
            r.click = c.Name("click");
        } else if (!v->is_boolean()) {
            f.Refuse("button", "expected true or an object");
        }
        r.steps.push_back([interactable](Node& n) {
            auto* b = n.AddComponent<Button>();
            b->interactable = interactable;
            // Finds the image only because its step was pushed earlier in this method. A button on
            // an element without an image keeps its default target.
            if (auto* g = n.GetComponent<Image>()) b->targetGraphic = static_cast<Graphic*>(g);
        });
    }
}

}  // namespace sn::content
