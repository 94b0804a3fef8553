// The OpenAL library opened at run time: what a machine without it, or
// with something else under its name, is told.

#include <gtest/gtest.h>

#include "engine/audio/OpenAlLibrary.h"

namespace engine {
namespace {

TEST(OpenAlLibrary, OpensTheRealLibraryAndNamesWhatIsWrongWithAnyOther) {
  struct Case {
    const char* file;
    bool opens;
    const char* errorHas;  // with the file's name, when it does not open
  };
  const Case cases[] = {
      {"libopenal.so.1", true, ""},
      {"libvelorin-no-such-openal.so.1", false, "no OpenAL library"},
      {"libm.so.6", false, "has no al"},  // a library, but not OpenAL
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    OpenAlLibrary lib;
    std::string error;
    EXPECT_EQ(OpenAlLibrary::Open(c.file, lib, error), c.opens) << error;
    if (c.opens) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
      EXPECT_NE(error.find(c.file), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace engine
