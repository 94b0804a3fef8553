/*
 * Builds a scene that sets out the .glb files of the models folder on turntables, four across and
 * three deep, with labels on a shared canvas and one animated model beside them. BuildModelGallery
 * places light, floor, tiers and camera, then walks the sorted file list, where a file's index
 * fixes its cell and page. For each file Turntable makes the objects and writes the caption, which
 * Label turns into text. Their handles go into the slots of one GalleryDirector, so the director
 * is created before the loop. The turntables of all pages are made in one go.
 */
#include "app/ModelGallery.h"

#include <algorithm>
#include <filesystem>

#include "app/GalleryDirector.h"
#include "engine/core/Transform.h"
#include "engine/model/ModelLibrary.h"
#include "engine/model/ModelRenderer.h"
#include "engine/motion/LegacyAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace velorin::app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr int kColumns = 4, kRows = 3;
// A 1.6 m square footprint sweeps a circle about 2.26 m across as it turns, which still fits in
// this spacing.
constexpr float kCell = 2.6f;     // metres between turntables, across and back
constexpr float kRise = 2.4f;     // each row stands this much above the one in front,
                                  // so a tall model never hides the row behind or its labels
constexpr float kFitSize = 1.6f;  // every model is scaled to this, whatever its size; a
                                  // square footprint turning still clears its neighbours
constexpr float kDisc = 2.0f;
constexpr const char* kRod = "models/rod.glb";

// Lists the folder itself, not its subfolders. A folder that cannot be opened sets ec and gives an
// empty list, so the gallery is then built without turntables.
std::vector<std::string> ModelFiles(const std::string& assetsDir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(assetsDir) / "models", ec))
    if (e.path().extension() == ".glb") out.push_back("models/" + e.path().filename().string());
  // Directory order is unspecified; sorting gives the same files the same cells on every run.
  std::sort(out.begin(), out.end());
  // Rod gets a place of his own in BuildModelGallery, so his file must not take up a cell as well.
  std::erase(out, std::string(kRod));
  return out;
}

engine::ui::Text* Label(engine::Engine& engine, engine::Transform* canvas, const std::string& text, float size) {
  GameObject* o = engine.CreateObject(text, canvas);
  auto* rect = engine::ui::RectTransform::Of(o);
  // The height leaves room for a caption of two lines: 39.2 at font size 14.
  rect->Place({0, 0}, {0.5f, 0}, {0, 0}, {240, size * 2.8f});
  auto* t = o->AddComponent<engine::ui::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = engine::ui::TextAnchor::UpperCenter;
  t->color = Color::FromBytes(0xf2, 0xe6, 0xd0);
  return t;
}

// A model standing on a turntable, scaled to the turntable and centred on it.
GameObject* Turntable(engine::Engine& engine, engine::ModelLibrary& library, const std::string& path, const Vec3& at,
                      std::string& caption) {
  GameObject* stand = engine.CreateObject("Stand " + path);
  stand->transform()->SetPosition(at);
  // The disc is a child of the stand and a sibling of the table, so its flattening scale never
  // reaches the model.
  GameObject* disc = engine.CreateObject("Disc", stand->transform());
  disc->transform()->SetLocalScale({kDisc, 0.04f, kDisc});
  disc->transform()->SetLocalPosition({0, -0.02f, 0});
  disc->AddComponent<engine::MeshFilter>()->SetPrimitive(engine::PrimitiveType::Cylinder);
  disc->AddComponent<engine::MeshRenderer>()->material = engine::MakeMaterial(Color::FromBytes(0x3a, 0x36, 0x40));
  GameObject* table = engine.CreateObject("Turntable", stand->transform());
  GameObject* model = engine.CreateObject(std::filesystem::path(path).stem().string(), table->transform());
  // Inactive until the path, scale and position are set, so the renderer is not switched on half
  // configured.
  model->SetActive(false);
  model->AddComponent<engine::ModelRenderer>()->model = path;
  const std::string name = std::filesystem::path(path).stem().string();
  caption = name;
  if (engine::ModelPtr data = library.Get(path)) {
    const engine::Bounds b = data->RestBounds();
    const Vec3 size = b.extents * 2.0f;
    // The lower limit of 0.01 keeps the division below finite for a model with empty bounds.
    const float largest = std::max({size.x, size.y, size.z, 0.01f});
    const float scale = kFitSize / largest;
    model->transform()->SetLocalScale(Vec3(scale));
    // The offset is in the table's space, where the model is already scaled, hence the factor. It
    // puts the centre of the bounds on the turning axis and their lowest point at height 0. With a
    // largest side of 3.2 the scale is 0.5, and a lowest point of -0.4 lifts the model by 0.2.
    model->transform()->SetLocalPosition(Vec3(-b.center.x, -b.min().y, -b.center.z) * scale);
    caption = engine::Str(name, "\n", std::lround(largest * 100), " cm, ", data->triangleCount(), " triangles");
  } else {
    // An unreadable model keeps its turntable and its cell, so the gap shows up in the gallery
    // with its name.
    caption = name + "  (cannot be read)";
  }
  model->SetActive(true);
  return table;
}

}  // namespace

bool BuildModelGallery(engine::Engine& engine) {
  engine::ModelLibrary* library = engine::ModelLibrary::Of(engine);
  if (!library) {
    engine::Log::Error("Gallery", "the model gallery needs the model library");
    return false;
  }
  if (auto* rs = engine::RenderSystem::Of(engine)) {
    // Starts from the defaults, so no setting of an earlier scene carries over into the gallery.
    rs->settings = engine::RenderSettings{};
    rs->settings.ambientSkyColor = Color::FromBytes(0x7c, 0x83, 0xa8);
    rs->settings.ambientEquatorColor = Color::FromBytes(0x8d, 0x7a, 0x78);
    rs->settings.ambientGroundColor = Color::FromBytes(0x3d, 0x3a, 0x36);
    rs->settings.skyTopColor = Color::FromBytes(0x2b, 0x33, 0x60);
    rs->settings.skyHorizonColor = Color::FromBytes(0xc9, 0x8b, 0x73);
  }
  GameObject* sun = engine.CreateObject("Sun");
  sun->transform()->SetEulerAngles({45, -30, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->color = Color::FromBytes(0xff, 0xd2, 0xa8);
  light->intensity = 1.2f;
  light->shadows = true;
  light->shadowStrength = 0.6f;

  GameObject* floor = engine.CreateObject("Floor");
  floor->transform()->SetLocalScale({40, 1, 40});
  floor->AddComponent<engine::MeshFilter>()->SetPrimitive(engine::PrimitiveType::Plane);
  floor->AddComponent<engine::MeshRenderer>()->material = engine::MakeMaterial(Color::FromBytes(0x59, 0x52, 0x5c));

  // Tiers for the raised rows, one column wider at the left for Rod.
  for (int row = 1; row < kRows; ++row) {
    GameObject* tier = engine.CreateObject("Tier");
    // Five columns make 13 m, centred on x = 2.6, so a tier runs from -3.9 to 9.1 and carries both
    // Rod's column at -2.6 and the last one at 7.8. Its centre lies at half its height, which puts
    // its underside on the floor.
    const float width = float(kColumns + 1) * kCell, top = float(row) * kRise;
    tier->transform()->SetPosition({width / 2 - kCell * 1.5f, top / 2, float(row) * kCell});
    tier->transform()->SetLocalScale({width, top, kCell});
    tier->AddComponent<engine::MeshFilter>()->SetPrimitive(engine::PrimitiveType::Box);
    tier->AddComponent<engine::MeshRenderer>()->material = engine::MakeMaterial(Color::FromBytes(0x4a, 0x44, 0x50));
  }

  // A long lens from far off, 20 degrees down, so the back row is drawn nearly as large as the front.
  const Vec3 target(2.6f, 2.6f, 2.6f);
  GameObject* cam = engine.CreateObject("Gallery camera");
  cam->SetTag("MainCamera");
  // The offset is a unit vector made of the sine and cosine of 20 degrees, so 20.5 is the distance
  // in metres; the camera ends up near (2.6, 9.6, -16.7).
  cam->transform()->SetPosition(target + Vec3(0, 0.342f, -0.940f) * 20.5f);
  cam->transform()->LookAt(target);
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 30;
  camera->farClipPlane = 100;

  GameObject* ui = engine.CreateObject("Labels");
  auto* canvas = ui->AddComponent<engine::ui::Canvas>();
  canvas->SetScaleMode(engine::ui::ScaleMode::ConstantPixelSize);

  auto* director = engine.CreateObject("Gallery")->AddComponent<GalleryDirector>();
  director->camera = engine::Handle<engine::Camera>(camera);
  const std::vector<std::string> files = ModelFiles(library->assetsDir());
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Index 5 gives cell 5, row 1, column 1 and so (2.6, 2.4, 2.6) on page 0. Index 13 gives cell
    // 1 on page 1, the very place of index 1: models on different pages share positions and only
    // the page number tells them apart.
    const int cell = int(i) % (kColumns * kRows);
    const int row = kRows - 1 - cell / kColumns;  // the first models in the back row, at the top
    const Vec3 at(float(cell % kColumns) * kCell, float(row) * kRise, float(row) * kCell);
    std::string caption;
    GameObject* table = Turntable(engine, *library, files[i], at, caption);
    GalleryDirector::Slot slot;
    slot.turntable = engine::Handle<engine::Transform>(table->transform());
    slot.label = engine::Handle<engine::ui::Text>(Label(engine, ui->transform(), caption, 14));
    slot.page = int(i) / (kColumns * kRows);
    director->slots.push_back(slot);
  }

  GameObject* rod = engine.CreateObject("Rod");
  rod->SetActive(false);
  rod->transform()->SetPosition({-kCell, kRise, kCell});  // the middle row, a column of his own
  rod->transform()->SetEulerAngles({0, 160, 0});
  rod->AddComponent<engine::ModelRenderer>()->model = kRod;
  auto* anim = rod->AddComponent<engine::LegacyAnimation>();
  // Only the name and the model path are filled in for each clip. If the file cannot be read the
  // list stays empty, and Rod and his label are still made.
  if (engine::ModelPtr data = library->Get(kRod))
    for (const engine::AnimationClip& c : data->clips) {
      engine::AnimationClip clip;
      clip.name = c.name;
      clip.model = kRod;
      anim->clips.push_back(clip);
    }
  rod->SetActive(true);
  director->rod = engine::Handle<engine::LegacyAnimation>(anim);
  engine::ui::Text* rodLabel = Label(engine, ui->transform(), "rod", 16);
  director->rodLabel = engine::Handle<engine::ui::Text>(rodLabel);
  engine::Log::Info("Gallery", engine::Str("model gallery: ", files.size(), " models and Rod with ", anim->clips.size(),
                                           " clips, ", director->pageCount(), " pages"));
  return true;
}

void RegisterModelGallery(engine::Engine& engine) {
  // The lambda keeps a reference to the engine, which must outlive the registration.
  engine.scenes().Register(kModelGalleryScene, "ModelGallery",
                           [&engine](engine::Scene&) { return BuildModelGallery(engine); });
}

}  // namespace velorin::app
