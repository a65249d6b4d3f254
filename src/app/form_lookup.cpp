// The application's forms found by name.
#include "app/form_lookup.h"

#include <QWidget>

#include "platform/gui/form.h"

namespace kestrin::app {

kgui::TForm* find_form(std::string_view name) {
  kgui::TApplication* app = kgui::TApplication::instance();
  // Null without an application instance, or when the named component is not a form.
  return app ? dynamic_cast<kgui::TForm*>(app->findComponent(name)) : nullptr;
}

void restore_minimised(kgui::TForm* form) {
  if (!form || !form->visible()) return;
  QWidget* w = form->widget();
  // Only the minimised flag is cleared, so a window that was maximised comes back maximised.
  if (w && (w->windowState() & Qt::WindowMinimized)) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

void show_window(std::string_view form) {
  kgui::TForm* f = find_form(form);
  if (!f) return;
  f->showForm();
  restore_minimised(f);
}

}  // namespace kestrin::app
