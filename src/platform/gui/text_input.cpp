// The case validator of edits and combo boxes, and the kept input method properties.
#include "platform/gui/text_input.h"

#include <QLineEdit>
#include <QValidator>

#include "platform/classes/kept_props.h"
#include "platform/classes/type_tables.h"

namespace kgui {

namespace {

// Keeps an edit's text in one case, as the user types or pastes.
class CaseValidator : public QValidator {
public:
  CaseValidator(QObject* parent, int char_case) : QValidator(parent), char_case_(char_case) {}
  State validate(QString& input, int&) const override {
    input = char_case_ == ecUpperCase ? input.toUpper() : input.toLower();
    return Acceptable;
  }

private:
  int char_case_;
};

}  // namespace

void setEditCase(QLineEdit* edit, int char_case) {
  const QValidator* old = edit->validator();
  edit->setValidator(nullptr);
  if (dynamic_cast<const CaseValidator*>(old)) delete old;
  if (char_case != ecUpperCase && char_case != ecLowerCase) return;
  edit->setValidator(new CaseValidator(edit, char_case));
  const QString text = edit->text();
  edit->setText(char_case == ecUpperCase ? text.toUpper() : text.toLower());
}

PropertyInfo imeModeProp() {
  return keptProp("ImeMode", PropKind::Enumeration, &imeModeType(), nullptr, PropValue(int64_t{imDontCare}));
}

PropertyInfo imeNameProp() { return keptProp("ImeName", PropKind::String, nullptr, nullptr, PropValue(std::string())); }

}  // namespace kgui
