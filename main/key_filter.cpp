/*
 * Each filter acts on KeyPress alone and answers true to keep the event from the watched widget,
 * false to let it through. Guard only installs the filter, so one object can serve many widgets.
 */
#include "key_filter.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

bool IsAltTyping(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (!(modifiers & (Qt::AltModifier | Qt::MetaModifier))) return false;
  // Ctrl+Alt is AltGr on Windows, and types its character there; on X11 it types nothing.
  if ((modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier)) return false;
  // Cursor keys carry no text and control characters fail isPrint, so such keys pass.
  const QString text = event.text();
  return !text.isEmpty() && text.at(0).isPrint();
}

void TAltKeyFilter::Guard(QWidget* field) {
  field->installEventFilter(this);
}

bool TAltKeyFilter::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  return IsAltTyping(*static_cast<QKeyEvent*>(event));
}

void TReturnPressesButton::Guard(QPushButton* button) {
  button->installEventFilter(this);
}

bool TReturnPressesButton::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // Enter on the numeric keypad carries KeypadModifier, which must not count as a held modifier.
  const Qt::KeyboardModifiers others = key->modifiers() & ~Qt::KeypadModifier;
  auto* button = qobject_cast<QPushButton*>(watched);
  if (button == nullptr || others != Qt::NoModifier || !button->isEnabled()) return false;
  // A held key clicks once; its repeats are swallowed without a click.
  if (!key->isAutoRepeat()) button->click();
  return true;
}
