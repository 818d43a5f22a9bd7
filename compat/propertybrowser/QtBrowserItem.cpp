/*
 * Stores the browser, property and parent item handed to the constructor, so each item knows where
 * it sits; the destructor adds no cleanup of its own.
 */
#include "QtBrowserItem.h"

QtBrowserItem::QtBrowserItem(QtAbstractPropertyBrowser* browser, QtProperty* property, QtBrowserItem* parent)
    : m_browser(browser)
    , m_property(property)
    , m_parent(parent)
{
}

QtBrowserItem::~QtBrowserItem() = default;
