#pragma once
// Base of everything in a location the player can act on: doors, drawers,
// puzzle items lying about, levers, ladders, windows to climb through. The
// interaction ray (PlayerInteraction) finds one on the collider it hits and
// asks it for what the HUD shows: its display name, the caption of the
// interact button and the button's icon. The interact button calls
// Interact; each subclass decides what that does.
//
// While `interactionAvailable` is false the ray offers nothing for it at all.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TermKey.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

// The kind of an interactable object; it picks the object's texts and icon.
enum class InteractableItemName : int {
  DOOR = 0,
  DRAWER = 1,
  LOCKER = 2,
  VALLA = 3,
  VENTANA = 4,
  MESA = 5,
  MAPA = 6,
  CABLE = 7,
  DELANTAL = 8,
  LECTOR_TARJETAS = 9,
  CABLES = 10,
  KART = 11,
  CLAVO = 12,
  PUESTO_GASOLINA = 13,
  TANQUE_GASOLINA = 14,
  CHAQUETA_GUARDA = 15,
  MALETIN = 16,
  ROD_ITEMS = 17,
  WALL = 18,
  ROD_DIARY = 19,
  LADDER = 20,
  PAPELERA = 21,
  BOTON = 22,
  RANURA_MONEDAS = 23,
  COMPUERTA = 24,
  MAQUINA_REGISTRADORA = 25,
  PALANCA = 26,
};

std::string_view ToString(InteractableItemName v);
std::optional<InteractableItemName> ParseInteractableItemName(std::string_view name);

// The display texts and icon of one kind, authored in the items manager.
struct InteractableItemData {
  InteractableItemName name = InteractableItemName::DOOR;
  engine::TermKey nameKey;
  engine::TermKey interactionKey;
  engine::TermKey tryInteractionKey;
  std::string interactSprite;  // picture path; empty: the default icon

  static void Reflect(engine::TypeBuilder<InteractableItemData>& t);
};

// The translation of a term key in the current language; "" for an empty key.
std::string TranslateTerm(const engine::TermKey& key);

class InteractableItem : public engine::Component {
 public:
  const char* typeName() const override { return "InteractableItem"; }

  // The object's own transform, cached by Initialize.
  engine::Handle<engine::Transform> mTrans;
  bool interactionAvailable = true;

  // Display name beside the crosshair (translated when read).
  virtual std::string localizedName() const;
  // Caption of the interact button.
  virtual std::string localizedInteractionName() const;
  // Icon of the interact button, a picture path; the base gives the items
  // manager's default icon.
  virtual std::string iconSprite() const;
  // Text for an attempt that cannot succeed.
  virtual std::string localizedTryInteractionName() const;
  virtual void Interact();
  // Prepares the object; called once when the component wakes.
  virtual void Initialize();

  static void Reflect(engine::TypeBuilder<InteractableItem>& t);

  void Awake() override;
};

// Interactions that take time (searching a waste bin, filling the petrol
// can, loading the kart) run the HUD's loader. The component on the
// targeted object that owns such an action implements this to hear how the
// loader ended.
class ILoadingInteraction {
 public:
  virtual ~ILoadingInteraction() = default;
  // The player looked away while the loader ran.
  virtual void InteractActionCancelled() = 0;
  // The loader completed while the player still aimed at the object.
  virtual void InteractionAfterLoading() = 0;
};

// Registers the interactable base with the registry.
void RegisterInteractableTypes(engine::TypeRegistry& types);

}  // namespace velorin
