#include "ui/field_edit.h"

namespace booktune::ui {

namespace {
FieldEditState g_state;
}

FieldEditState& FieldEditing() { return g_state; }
void ResetFieldEditState() { g_state = FieldEditState(); }

}  // namespace booktune::ui
