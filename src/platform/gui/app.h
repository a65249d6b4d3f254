// The application object: the Qt application, the title, the forms it owns in creation
// order (the first is the main form), the event pump for long runs and quitting.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/classes/component.h"

class QApplication;

namespace kestrin::platform {
class WindowMessageTarget;
}

namespace kgui {

class TControl;
class TForm;
class Dialogs;

class TApplication : public TComponent {
public:
  // Creates the Qt application (argc and argv must outlive this object), installs the Qt
  // dialogs, the font substitutions and the C numeric locale.
  TApplication(int& argc, char** argv);
  ~TApplication() override;
  static const ClassInfo& staticClassInfo();
  const ClassInfo& classInfo() const override { return staticClassInfo(); }
  static TApplication* instance();

  std::string title() const;
  void setTitle(const std::string& title);

  // Creates a form owned by the application; the first one created is the main form.
  template <class F>
  F* createForm() {
    auto* form = new F(this);
    if (!main_form_) {
      main_form_ = form;
      main_window_ = form;
    }
    return form;
  }
  TForm* mainForm() const { return main_form_; }
  // The application window's handle, given on first use: it answers the text messages with
  // the title, and WM_CLOSE closes the main form.
  uint32_t handle() const;

  // Shows the main form and runs the event loop until terminate(); returns the exit code.
  int run();
  // Ends the application: the event loop, and any long run that polls terminated().
  // No other window is asked to close, so a window that refuses to close while a run is
  // active (the run then ends) cannot keep the application alive without its main form.
  void terminate();
  // From now on SIGTERM closes the main form, as its close box does (the form
  // saves what it saves at its close and ends the application), at the next event pass.
  void closeMainFormOnSignals();
  // True while SIGTERM closes the main form: the program ends on request of the system, and
  // no question may hold it.
  bool closingOnSignal() const { return closing_on_signal_; }
  bool terminated() const { return terminated_; }

  // Lets queued events run once (the platform's ProcessMessages). Every pass of the
  // application's event loops also delivers the messages posted to Kestrin's windows.
  void processMessages();
  // One pass of a script's message pump: the queued events, or when there are none, the
  // first to arrive within wait_ms. False once the application is ending.
  bool pumpMessages(int wait_ms);
  // Runs events, sleeping while there are none, until pred holds, the application ends, or
  // timeout_ms passes (negative: no limit). Returns pred().
  bool waitUntil(const std::function<bool()>& pred, int timeout_ms = -1);

  // A long run that pumps events; only one at a time, so a handler run by the pump cannot
  // start a second one. Check active() after construction.
  class LongRun {
  public:
    explicit LongRun(TApplication& app);
    ~LongRun();
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;
    bool active() const { return active_; }

  private:
    TApplication& app_;
    bool active_;
  };
  bool longRunActive() const { return long_run_active_; }

  // Where a form that keeps its designed position goes when it is first shown (the
  // program's placement rule); without one it stays at its bounds.
  using FormPlacer = std::function<void(TForm& form)>;
  void setFormPlacer(FormPlacer placer) { form_placer_ = std::move(placer); }
  const FormPlacer& formPlacer() const { return form_placer_; }
  // A form kept in front of the forms that are shown while it is set (a long run's own
  // window, whose buttons must stay within reach); they are shown behind it and do not
  // take the focus from it. Nil for none.
  void setFrontForm(TForm* form);
  TForm* frontForm() const { return front_form_; }

  QApplication& qapp() { return *qapp_; }

protected:
  void notification(TComponent* c, Operation op) override;

private:
  std::unique_ptr<QApplication> qapp_;
  std::unique_ptr<Dialogs> qt_dialogs_;
  TForm* main_form_ = nullptr;
  // The main form as the control the application shows and closes: what it calls on the
  // form needs only the control's header, so forms can sit above the application.
  TControl* main_window_ = nullptr;
  mutable std::unique_ptr<kestrin::platform::WindowMessageTarget> message_target_;
  bool terminated_ = false;
  bool closing_on_signal_ = false;
  bool long_run_active_ = false;
  FormPlacer form_placer_;
  TForm* front_form_ = nullptr;
};

}  // namespace kgui
