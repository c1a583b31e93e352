/*
 * Keeps the program's forms in the order they are added and refuses a name already held.
 */
#include "kivo/common/ui/FormRegistry.h"

#include "kivo/common/ui/DlgProgress.h"

#include <algorithm>
#include <stdexcept>

void cFormRegistry::Add(const QString& name, Maker make)
{
    // Checked before the push, so a refused name leaves the list as it was.
    if (Contains(name))
        throw std::logic_error("form registered twice: " + name.toStdString());
    m_forms.push_back({name, std::move(make)});
}

bool cFormRegistry::Contains(const QString& name) const
{
    return std::any_of(m_forms.begin(), m_forms.end(), [&](const Form& f) { return f.name == name; });
}

void RegisterCommonUiForms(cFormRegistry& registry)
{
    registry.Add<TFrmProgress>("TFrmProgress");
}
