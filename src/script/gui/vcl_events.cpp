// The event bridges: each builds the handler's arguments, calls it through the engine and
// copies the by-reference arguments back.
#include "script/gui/vcl_events.h"

#include <string>
#include <utility>

#include "base/cp932.h"
#include "platform/gui/drag_drop.h"
#include "script/builtins/number_object.h"
#include "script/builtins/string_object.h"
#include "script/core/value_list.h"
#include "script/objects/object_support.h"
#include "script/objects/strings_object.h"

namespace kestrin::script {
namespace {

// A shift state reaches scripts as the names of its members, taken from the shift-state set type.
Value ShiftText(kgui::TShiftState shift) {
  return Value::String(StrRef(kgui::setToNames(kgui::shiftStateType(), shift)));
}

}  // namespace

// Every bridge captures a weak reference to the wrapper, not the wrapper, so a handler stored on a
// native control does not keep the script object alive. This one adds no arguments after the
// sender and copies nothing back.
kgui::TNotifyEvent NotifyBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender) {
    FireVCLEvent(weak, event, sender, [](TJVCLPersistent&, TJValueList&) {}, NoBack);
  };
}

namespace {

// A drop can come from a drag-drop target helper. Its target is then reported as the sender, and
// any other sender is passed on unchanged.
kgui::TComponent* DropControl(kgui::TComponent* sender) {
  auto* target = dynamic_cast<kgui::TDragDropTarget*>(sender);
  return target ? target->target() : sender;
}

}  // namespace

std::function<void(kgui::TComponent*, int, int, const std::vector<std::string>&)> DropFilesBridge(
    TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, int x, int y, const std::vector<std::string>& files) {
    // The arguments after the sender are x, y and a new string list of the dropped file names,
    // converted to CP932.
    FireVCLEvent(weak, event, DropControl(sender), [&](TJVCLPersistent& self, TJValueList& p) {
      p.AddInteger(x);
      p.AddInteger(y);
      std::vector<std::string> names;
      for (const std::string& file : files) names.push_back(utf8_to_cp932(file));
      p.Add(NewStringList(self.Engine(), names), true);
    }, NoBack);
  };
}

std::function<void(kgui::TComponent*, int, int, const std::string&)> DropTextBridge(TJVCLPersistent& w,
                                                                                    const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, int x, int y, const std::string& text) {
    FireVCLEvent(weak, event, DropControl(sender), [&](TJVCLPersistent&, TJValueList& p) {
      p.AddInteger(x);
      p.AddInteger(y);
      // The dropped text goes to the handler in CP932. It is passed by value, so changing it has
      // no effect.
      p.Add(Value::String(StrRef(utf8_to_cp932(text))), true);
    }, NoBack);
  };
}

kgui::TMouseEvent MouseBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, kgui::TMouseButton button, kgui::TShiftState shift,
                                   int x, int y) {
    // The arguments after the sender are the button's enum name, the shift names, then x and y.
    // Nothing is copied back.
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent&, TJValueList& p) {
      p.Add(Value::String(StrRef(kgui::enumToText(kgui::mouseButtonType(), button))), true);
      p.Add(ShiftText(shift), true);
      p.AddInteger(x);
      p.AddInteger(y);
    }, NoBack);
  };
}

kgui::TMouseMoveEvent MouseMoveBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, kgui::TShiftState shift, int x, int y) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent&, TJValueList& p) {
      p.Add(ShiftText(shift), true);
      p.AddInteger(x);
      p.AddInteger(y);
    }, NoBack);
  };
}

kgui::TKeyEvent KeyBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, int& key, kgui::TShiftState shift) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      // The key goes to the handler as a number object it can change. The back indexes count the
      // sender, which FireVCLEvent puts at 0, so the key is argument 1.
      AddNumberRef(self, p, key);
      p.Add(ShiftText(shift), true);
    }, [&](TJValueList& p) { BackNumber(p, 1, key); });
  };
}

kgui::TKeyPressEvent KeyPressBridge(TJVCLPersistent& w, const char* event) {
  // The char is widened through unsigned char, so a byte 0x82 arrives as 130, not -126. On return,
  // only a number object still at argument 1 is read back, converted with ValueToChar.
  return [weak = WeakOf(w), event](kgui::TComponent* sender, char& key) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      AddNumberRef(self, p, static_cast<unsigned char>(key));
    }, [&](TJValueList& p) {
      if (auto* n = dynamic_cast<TJNumberObject*>(p.GetValue(1).object())) key = ValueToChar(n->Held());
    });
  };
}

kgui::TCloseEvent CloseBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, int& action) {
    // The action goes to the handler as a string object holding its enum name, which the handler
    // can change in place. On return, a known name sets the action. Otherwise text of one or two
    // digits is taken as the ordinal, kept only up to caMinimize: "1" is accepted and "123" is
    // ignored. Any other text leaves the action as it was.
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      p.Add(NewHostObject<TJStringObject>(self.Engine(), StrRef(kgui::enumToText(kgui::closeActionType(), action))),
            true);
    }, [&](TJValueList& p) {
      auto* s = dynamic_cast<TJStringObject*>(p.GetValue(1).object());
      if (!s) return;
      const std::string text(s->Text().view());
      if (auto ord = kgui::textToEnum(kgui::closeActionType(), text)) {
        action = static_cast<int>(*ord);
        return;
      }
      // A number names the action by its ordinal.
      if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 3) {
        const int ord = std::stoi(text);
        if (ord <= kgui::caMinimize) action = ord;
      }
    });
  };
}

kgui::TCloseQueryEvent CloseQueryBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, bool& can_close) {
    // can_close is argument 1 and is copied back into the native flag. The tab controls'
    // onChanging uses this bridge too, so there the flag decides whether the change may go ahead.
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) { AddBoolRef(self, p, can_close); },
         [&](TJValueList& p) { BackBool(p, 1, can_close); });
  };
}

kgui::TMenuChangeEvent MenuChangeBridge(TJVCLPersistent& w, const char* event) {
  // The source menu item is cast to its wrapper. rebuild is passed by value, so the handler cannot
  // change it.
  return [weak = WeakOf(w), event](kgui::TComponent* sender, kgui::TMenuItem* source, bool rebuild) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      p.Add(CastVCL(source, self.Engine()), true);
      p.AddBool(rebuild);
    }, NoBack);
  };
}

std::function<void(kgui::TComponent*, uint32_t)> ApplyBridge(TJVCLPersistent& w, const char* event) {
  // The handle is widened to a signed 64-bit integer, so a 32-bit value at or above 2^31 reaches
  // the script as a positive number.
  return [weak = WeakOf(w), event](kgui::TComponent* sender, uint32_t wnd) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent&, TJValueList& p) { p.AddInteger(static_cast<int64_t>(wnd)); },
                 NoBack);
  };
}

kgui::TControlCanResizeEvent ControlCanResizeBridge(TJVCLPersistent& w, const char* event) {
  // The width, height and resize flag are arguments 1, 2 and 3. All three are read back into the
  // native references after the handler returns.
  return [weak = WeakOf(w), event](kgui::TComponent* sender, int& width, int& height, bool& resize) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      AddNumberRef(self, p, width);
      AddNumberRef(self, p, height);
      AddBoolRef(self, p, resize);
    }, [&](TJValueList& p) {
      BackNumber(p, 1, width);
      BackNumber(p, 2, height);
      BackBool(p, 3, resize);
    });
  };
}

kgui::TConstrainedResizeEvent ConstrainedResizeBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, int& min_w, int& min_h, int& max_w, int& max_h) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      // The loop copies each limit into v, so each number object starts from the current value.
      // BackNumber then writes arguments 1 to 4 into the native references, not into those copies.
      for (int v : {min_w, min_h, max_w, max_h}) AddNumberRef(self, p, v);
    }, [&](TJValueList& p) {
      BackNumber(p, 1, min_w);
      BackNumber(p, 2, min_h);
      BackNumber(p, 3, max_w);
      BackNumber(p, 4, max_h);
    });
  };
}

kgui::TContextPopupEvent ContextPopupBridge(TJVCLPersistent& w, const char* event) {
  // pos arrives as a new Point. Only handled (argument 2) is copied back, so changing the Point
  // does not move the menu.
  return [weak = WeakOf(w), event](kgui::TComponent* sender, kgui::TPoint pos, bool& handled) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      p.Add(NewPointValue(self.Engine(), pos), true);
      AddBoolRef(self, p, handled);
    }, [&](TJValueList& p) { BackBool(p, 2, handled); });
  };
}

kgui::TMouseWheelEvent MouseWheelBridge(TJVCLPersistent& w, const char* event) {
  // The order after the sender is shift names, delta, a new Point and handled. That puts handled
  // at argument 4, the only one copied back.
  return [weak = WeakOf(w), event](kgui::TComponent* sender, kgui::TShiftState shift, int delta, kgui::TPoint pos,
                                   bool& handled) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      p.Add(ShiftText(shift), true);
      p.AddInteger(delta);
      p.Add(NewPointValue(self.Engine(), pos), true);
      AddBoolRef(self, p, handled);
    }, [&](TJValueList& p) { BackBool(p, 4, handled); });
  };
}

kgui::TMouseWheelUpDownEvent MouseWheelUpDownBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, kgui::TShiftState shift, kgui::TPoint pos,
                                   bool& handled) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      p.Add(ShiftText(shift), true);
      p.Add(NewPointValue(self.Engine(), pos), true);
      AddBoolRef(self, p, handled);
    }, [&](TJValueList& p) { BackBool(p, 3, handled); });
  };
}

// The help event has no sender: the handler's arguments start with the command.
kgui::THelpEvent HelpBridge(TJVCLPersistent& w, const char* event) {
  // Unlike the other bridges, this lambda returns CallVCLEvent's result as the native event's
  // result. call_help is argument 2, because no sender takes slot 0.
  return [weak = WeakOf(w), event](int command, int data, bool& call_help) {
    return CallVCLEvent(weak, event, [&](TJVCLPersistent& self, TJValueList& p) {
      p.AddInteger(command);
      p.AddInteger(data);
      AddBoolRef(self, p, call_help);
    }, [&](TJValueList& p) { BackBool(p, 2, call_help); });
  };
}

kgui::TDragDropEvent DragDropBridge(TJVCLPersistent& w, const char* event) {
  // The dragged source is cast to its wrapper. x and y are passed by value, and nothing is copied
  // back.
  return [weak = WeakOf(w), event](kgui::TComponent* sender, kgui::TComponent* source, int x, int y) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      p.Add(CastVCL(source, self.Engine()), true);
      p.AddInteger(x);
      p.AddInteger(y);
    }, NoBack);
  };
}

kgui::TDragOverEvent DragOverBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, kgui::TComponent* source, int x, int y, int state,
                                   bool& accept) {
    // The order after the sender is the source wrapper, x, y and the drag state's enum name, so
    // accept is argument 5.
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      p.Add(CastVCL(source, self.Engine()), true);
      p.AddInteger(x);
      p.AddInteger(y);
      p.Add(Value::String(StrRef(kgui::enumToText(kgui::dragStateType(), state))), true);
      AddBoolRef(self, p, accept);
    }, [&](TJValueList& p) { BackBool(p, 5, accept); });
  };
}

kgui::TEndDragEvent EndDragBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, kgui::TComponent* target, int x, int y) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      p.Add(CastVCL(target, self.Engine()), true);
      p.AddInteger(x);
      p.AddInteger(y);
    }, NoBack);
  };
}

// image_index follows the sender and the tab index, so it is argument 2.
kgui::TTabGetImageEvent TabImageBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, int tab_index, int& image_index) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      p.AddInteger(tab_index);
      AddNumberRef(self, p, image_index);
    }, [&](TJValueList& p) { BackNumber(p, 2, image_index); });
  };
}

kgui::TCanResizeEvent CanResizeBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, int& new_size, bool& accept) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      AddNumberRef(self, p, new_size);
      AddBoolRef(self, p, accept);
    }, [&](TJValueList& p) {
      BackNumber(p, 1, new_size);
      BackBool(p, 2, accept);
    });
  };
}

kgui::TUDChangingExEvent ChangingExBridge(TJVCLPersistent& w, const char* event) {
  // allow is argument 1 and the only value copied back. The new value and the direction's enum
  // name are passed by value.
  return [weak = WeakOf(w), event](kgui::TComponent* sender, bool& allow, int new_value, int direction) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      AddBoolRef(self, p, allow);
      p.AddInteger(new_value);
      p.Add(Value::String(StrRef(kgui::enumToText(kgui::upDownDirectionType(), direction))), true);
    }, [&](TJValueList& p) { BackBool(p, 1, allow); });
  };
}

kgui::TUDClickEvent UDClickBridge(TJVCLPersistent& w, const char* event) {
  return [weak = WeakOf(w), event](kgui::TComponent* sender, int button) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent&, TJValueList& p) {
      p.Add(Value::String(StrRef(kgui::enumToText(kgui::udBtnType(), button))), true);
    }, NoBack);
  };
}

kgui::TDrawPanelEvent DrawPanelBridge(TJVCLPersistent& w, const char* event) {
  // The panel is wrapped with WrapNative, the same wrapping PanelItem uses. The rectangle is a new
  // Rect on each call.
  return [weak = WeakOf(w), event](kgui::TComponent* sender, kgui::TStatusPanel* panel, const kgui::TRect& rect) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      p.Add(self.WrapNative(panel), true);
      p.Add(NewRectValue(self.Engine(), rect), true);
    }, NoBack);
  };
}

kgui::TProgressEvent ProgressBridge(TJVCLPersistent& w, const char* event) {
  // All five values are passed by value and nothing is copied back. The stage becomes its enum
  // name, and the message is converted to CP932.
  return [weak = WeakOf(w), event](kgui::TComponent* sender, int stage, int percent_done, bool redraw_now,
                                   const kgui::TRect& rect, const std::string& msg) {
    FireVCLEvent(weak, event, sender, [&](TJVCLPersistent& self, TJValueList& p) {
      p.Add(Value::String(StrRef(kgui::enumToText(kgui::progressStageType(), stage))), true);
      p.AddInteger(percent_done);
      p.Add(Value::Bool(redraw_now), true);
      p.Add(NewRectValue(self.Engine(), rect), true);
      p.Add(Value::String(StrRef(utf8_to_cp932(msg))), true);
    }, NoBack);
  };
}

kgui::THintEvent HintBridge(TJVCLPersistent& w, const char* event) {
  // The hint event has no sender, so the hint is argument 0, a string object the handler can
  // change, and can_show is argument 1. The hint is copied back, converted to UTF-8, only when
  // argument 0 is still a string object.
  return [weak = WeakOf(w), event](std::string& hint, bool& can_show) {
    CallVCLEvent(weak, event, [&](TJVCLPersistent& self, TJValueList& p) {
      p.Add(NewHostObject<TJStringObject>(self.Engine(), StrRef(utf8_to_cp932(hint))), true);
      AddBoolRef(self, p, can_show);
    }, [&](TJValueList& p) {
      if (auto* s = dynamic_cast<TJStringObject*>(p.GetValue(0).object())) hint = cp932_to_utf8(s->Text().view());
      BackBool(p, 1, can_show);
    });
  };
}

// Connects the native events that a row's event bits select to script handlers named after them. A
// wrapper without a control hooks nothing. Key and focus events are set only after the TWinControl
// check, so a plain control whose row asks for them silently gets none.
void HookControlEvents(TJVCLControl& w, uint32_t events) {
  kgui::TControl* c = w.Control();
  if (!c) return;
  // A linked action keeps its own click handling.
  if ((events & kEvClick) && !c->action()) c->OnClick = NotifyBridge(w, "onClick");
  if (events & kEvDblClick) c->OnDblClick = NotifyBridge(w, "onDblClick");
  if (events & kEvMouse) {
    c->OnMouseDown = MouseBridge(w, "onMouseDown");
    // Mouse move has no button argument, so it uses its own bridge while down and up share
    // MouseBridge.
    c->OnMouseMove = MouseMoveBridge(w, "onMouseMove");
    c->OnMouseUp = MouseBridge(w, "onMouseUp");
  }
  if (events & kEvResize) c->OnResize = NotifyBridge(w, "onResize");
  if (events & kEvContextPopup) c->OnContextPopup = ContextPopupBridge(w, "onContextPopup");
  if (events & kEvCanResize) {
    c->OnCanResize = ControlCanResizeBridge(w, "onCanResize");
    c->OnConstrainedResize = ConstrainedResizeBridge(w, "onConstrainedResize");
  }
  if (events & kEvDragTarget) {
    c->OnDragDrop = DragDropBridge(w, "onDragDrop");
    c->OnDragOver = DragOverBridge(w, "onDragOver");
  }
  if (events & kEvEndDrag) c->OnEndDrag = EndDragBridge(w, "onEndDrag");
  if (events & kEvWheel) {
    c->OnMouseWheel = MouseWheelBridge(w, "onMouseWheel");
    // Wheel down and wheel up share one bridge and differ only in the handler name.
    c->OnMouseWheelDown = MouseWheelUpDownBridge(w, "onMouseWheelDown");
    c->OnMouseWheelUp = MouseWheelUpDownBridge(w, "onMouseWheelUp");
  }
  auto* win = dynamic_cast<kgui::TWinControl*>(c);
  if (!win) return;
  if (events & kEvKeyDown) win->OnKeyDown = KeyBridge(w, "onKeyDown");
  if (events & kEvKeyPress) win->OnKeyPress = KeyPressBridge(w, "onKeyPress");
  if (events & kEvKeyUp) win->OnKeyUp = KeyBridge(w, "onKeyUp");
  if (events & kEvFocus) {
    win->OnEnter = NotifyBridge(w, "onEnter");
    win->OnExit = NotifyBridge(w, "onExit");
  }
}

}  // namespace kestrin::script
