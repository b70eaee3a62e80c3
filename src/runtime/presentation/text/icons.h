// The numbered icons that text can show: the files "icon" + number + ".png" of the "BasicData" folder.
#pragma once

#include <map>

#include "runtime/presentation/screen/divided_graphic.h"

namespace kest {

class IconImages {
 public:
  // Replaces all of them. The folder's icon list names the files if there is one; otherwise they are searched for.
  void LoadIconImages();

  // Null for a number that has none.
  const DividedGraphic* Find(int number) const;

 private:
  std::map<int, DividedGraphic> icons_;
};

}  // namespace kest
