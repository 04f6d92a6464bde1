// How scripts name objects:
//   UI Root/Play                 a path of names from a root of any loaded scene
//   @Type                        the first object, in scene order, with a component of
//                                that registered type or a subtype
//   @Type[field=value]...        ... whose component has these field values (enums by name)
//   @Type#2                      the third such object (counting from 0)
//   @Type.field                  the object that the reference field points at
//                                (repeatable: @CarModel._Body._Light)
//   @Type.field.N                the N-th object (from 0) of a list of references
//                                (@NumLockView._Anses.2)
// Inactive objects are found too; commands that need an active one say so.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class ObjectSelector final {
 public:
  // nullopt with the reason in `error` when the text is not a selector or path.
  static std::optional<ObjectSelector> Parse(const std::string& text, std::string& error);

  // The object it names now; null with the reason in `error`.
  GameObject* Resolve(Engine& engine, std::string& error) const;
  const std::string& text() const { return m_text; }

 private:
  std::string m_text;
  bool m_isPath = true;
  std::string m_typeName;
  std::vector<std::pair<std::string, std::string>> m_filters;
  int m_index = 0;
  struct Follow {
    std::string field;
    int index = -1;  // >= 0: the element of a list of references
  };
  std::vector<Follow> m_follow;
};

// An object by path of names from a root ("UI Root/Play"), inactive ones included.
GameObject* FindObjectByPath(Engine& engine, const std::string& path);

}  // namespace engine
