// The shipped display records of the interactable kinds: one for every
// kind, each naming terms that read in all seven languages.

#include <gtest/gtest.h>

#include "../player/PlayerFixture.h"
#include "engine/scene/AssetPaths.h"
#include "engine/text/TermsTable.h"
#include "game/DataFileChecks.h"
#include "game/world/InteractableItemsManager.h"

namespace velorin {
namespace {

using InteractableData = test::PlayerFixture;

// Builds the items manager from its template and loads the terms table from the test assets, then
// asks the manager for each kind's record and looks up the record's keys in seven languages. The
// ASSERTs guard pointers and sizes used further down, so a kind without a record ends the test,
// while a missing cell is only noted and the walk goes on.
TEST_F(InteractableData, EveryInteractableKindHasItsRecordAndItsTermsInEveryLanguage) {
  engine::GameObject* made = engine::Instantiate(kItemsManagerTemplate);
  ASSERT_NE(made, nullptr);
  auto* items = made->GetComponent<InteractableItemsManager>();
  ASSERT_NE(items, nullptr);
  engine::TermsTable terms;
  std::vector<std::string> problems;
  ASSERT_TRUE(terms.LoadFile(engine::JoinAssetPath(VELORIN_TEST_ASSETS, kTermsFile), problems));
  ASSERT_EQ(terms.languages().size(), 7u);

  // PALANCA is included; a kind numbered above it would not be visited.
  for (int v = 0; v <= int(InteractableItemName::PALANCA); ++v) {
    const auto kind = InteractableItemName(v);
    SCOPED_TRACE(std::string(ToString(kind)));
    const InteractableItemData* d = items->GetInteractableItemData(kind);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, kind) << "the first record of a kind is its own";
    for (const engine::TermKey* key : {&d->nameKey, &d->interactionKey, &d->tryInteractionKey}) {
      // Only the try-interaction term may be left blank; an empty name or interaction key still
      // goes to the lookup.
      if (key->key.empty() && key == &d->tryInteractionKey) continue;
      for (int language = 0; language < 7; ++language) {
        const std::string* cell = terms.Cell(key->key, language);
        EXPECT_TRUE(cell && !cell->empty()) << key->key << " in " << terms.languages()[std::size_t(language)];
      }
    }
  }
}

}  // namespace
}  // namespace velorin
