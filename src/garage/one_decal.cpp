/*
 * Finds the paint menu by object name at each press and passes it this button's ID.
 */
#include "garage/one_decal.h"

#include "garage/paint_menu.h"

namespace vantrel {

void OneDecal::OnClickDecal() {
  GameObject* paint = GameObject::Find("PAINT");
  if (!paint) return;
  if (PaintMenu* menu = paint->GetComponent<PaintMenu>()) menu->SetCurrentDecal(ID);
}

}  // namespace vantrel
