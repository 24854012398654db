#pragma once
// The faces of the window: "ＭＳ Ｐゴシック" where it is installed, else IPA P Gothic, which has
// the same metrics; the rest in a 9-point Japanese user-interface face.
#include <QFont>

#include "app/FormLayout.h"

namespace kelvora {

QFont FontFor(FontRole role);

}  // namespace kelvora
