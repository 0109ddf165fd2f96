/*
 * Makes one action serve both the memo's shortcut and its context menu, so both copy the same text
 * under the same enabled state. Each menu request builds a fresh menu around that shared action.
 * Call AddCopyAnswer once per memo, since a second action with the same shortcut would make the
 * key ambiguous.
 */
#include "mail_copy.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>

QString AnswerClipboardText(const QPlainTextEdit& memo) {
  const QString text = memo.toPlainText();
  return text.isEmpty() ? text : text + QLatin1Char('\n');
}

QAction* AddCopyAnswer(QPlainTextEdit& memo) {
  auto* copyAnswer = new QAction(QStringLiteral("Copy answer"), &memo);
  copyAnswer->setObjectName(QStringLiteral("copyAnswer"));
  copyAnswer->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  copyAnswer->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  copyAnswer->setShortcutVisibleInContextMenu(true);
  memo.addAction(copyAnswer);
  // Nothing to copy from an empty memo: the clipboard keeps what it holds.
  const auto followMemo = [&memo, copyAnswer] {
    copyAnswer->setEnabled(!memo.document()->isEmpty());
  };
  // textChanged tells of later edits only, so the state for the present text is set here.
  followMemo();
  QObject::connect(&memo, &QPlainTextEdit::textChanged, copyAnswer, followMemo);
  QObject::connect(copyAnswer, &QAction::triggered, &memo, [&memo] {
    QGuiApplication::clipboard()->setText(AnswerClipboardText(memo), QClipboard::Clipboard);
  });
  memo.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&memo, &QWidget::customContextMenuRequested, &memo,
                   [&memo, copyAnswer](QPoint place) {
                     QMenu* menu = CreateMailMenu(memo, copyAnswer);
                     // popup() returns at once, so the menu deletes itself on closing; the action,
                     // owned by the memo, stays for the next menu.
                     menu->setAttribute(Qt::WA_DeleteOnClose);
                     menu->popup(memo.viewport()->mapToGlobal(place));
                   });
  return copyAnswer;
}

QMenu* CreateMailMenu(QPlainTextEdit& memo, QAction* copyAnswer) {
  QMenu* menu = memo.createStandardContextMenu();
  menu->addSeparator();
  menu->addAction(copyAnswer);
  return menu;
}
