#pragma once
// A window's control found by its object name, for tests that reach the
// private widgets of a page through the names the page gives them.
#include <QObject>
#include <QString>
#include <gtest/gtest.h>

template <class W>
W* Control(const QObject& root, const QString& name) {
  W* w = root.findChild<W*>(name);
  if (!w) ADD_FAILURE() << "no control named " << name.toStdString();
  return w;
}
