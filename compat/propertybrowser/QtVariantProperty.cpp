/*
 * Gives a property typed access to its value, type and attributes by forwarding each call, with
 * this property as the key, to the variant manager given at construction, so the manager holds the
 * actual data.
 */
#include "QtVariantProperty.h"

#include "QtVariantPropertyManager.h"

QtVariantProperty::QtVariantProperty(QtVariantPropertyManager* manager)
    : QtProperty(manager)
    , m_variantManager(manager)
{
}

QtVariantProperty::~QtVariantProperty() = default;

QVariant QtVariantProperty::value() const
{
    return m_variantManager->value(this);
}

int QtVariantProperty::propertyType() const
{
    return m_variantManager->propertyType(this);
}

QVariant QtVariantProperty::attributeValue(const QString& attribute) const
{
    return m_variantManager->attributeValue(this, attribute);
}

void QtVariantProperty::setValue(const QVariant& value)
{
    // The manager decides how the value is stored, and this object keeps no copy of it.
    m_variantManager->setValue(this, value);
}

void QtVariantProperty::setAttribute(const QString& attribute, const QVariant& value)
{
    m_variantManager->setAttribute(this, attribute, value);
}
