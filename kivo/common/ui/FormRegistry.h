#pragma once
// Every form of the program with a way to make it as the user opens it. Each UI folder hands its
// own forms in through its registration function, so that whatever walks all forms (the
// readability tests) sees a new dialog as soon as its folder lists it, without a list of its own.
// An explicit function per folder rather than static registrar objects: the folders are static
// libraries, and the linker drops an object file that nothing names, registrar and all.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class cHKProgUser;

class cFormRegistry {
public:
    // Makes the form without an owner; some forms show the user's data.
    using Maker = std::function<std::unique_ptr<QWidget>(cHKProgUser* user)>;
    struct Form {
        QString name; // the class name
        Maker make;
    };

    // A name given twice is a slip of a registration function: it throws std::logic_error.
    void Add(const QString& name, Maker make);
    // A form made with its default constructor.
    template <class T>
    void Add(const QString& name)
    {
        Add(name, [](cHKProgUser*) { return std::make_unique<T>(); });
    }
    // A form whose constructor takes its owner.
    template <class T>
    void AddOwned(const QString& name)
    {
        Add(name, [](cHKProgUser*) { return std::make_unique<T>(nullptr); });
    }

    // In the order they were added.
    const std::vector<Form>& Forms() const { return m_forms; }
    bool Contains(const QString& name) const;

private:
    std::vector<Form> m_forms;
};

// The forms of the common window side: the progress window.
void RegisterCommonUiForms(cFormRegistry& registry);
