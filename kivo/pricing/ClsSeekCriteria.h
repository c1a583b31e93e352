#pragma once
// The criteria of the extended search: each accepts or refuses a model before the search
// calculates it. A list accepts a model only when every criterion does.

#include <QString>

#include <memory>
#include <vector>

class cModell;

class cSeekCriteria {
public:
    virtual ~cSeekCriteria() = default;
    virtual bool Accept(const cModell& model) const;
    virtual bool IsLengthDependent() const { return false; }
    // The length is not looked at.
    virtual bool AcceptLength(const cModell& model, int laenge) const;
    virtual QString GetDescription() const { return QString(); }
    // A copy owned by the caller.
    virtual std::unique_ptr<cSeekCriteria> Clone() const = 0;
};

// Models with (not inverted) or without (inverted) the decision criterion of the index (0 to 2:
// "EntschKriterium1" to "EntschKriterium3").
class cCriteriaManualDefineX : public cSeekCriteria {
public:
    cCriteriaManualDefineX(int index, bool inverted) : m_inverted(inverted), m_index(index) {}
    bool Accept(const cModell& model) const override;
    std::unique_ptr<cSeekCriteria> Clone() const override;

private:
    bool m_inverted;
    int m_index;
};

// Models with fins.
class cCriteriaLamellenOnly : public cSeekCriteria {
public:
    bool Accept(const cModell& model) const override;
    std::unique_ptr<cSeekCriteria> Clone() const override;
};

// Models without fins.
class cCriteriaLamellenForbidden : public cSeekCriteria {
public:
    bool Accept(const cModell& model) const override;
    std::unique_ptr<cSeekCriteria> Clone() const override;
};

// Models whose section spacing is exactly one of the allowed spacings (whole mm); without any
// allowed spacing no model.
class cCriteriaElementAbstaende : public cSeekCriteria {
public:
    void AddAbstand(int abstand) { m_abstaende.push_back(abstand); }
    bool Accept(const cModell& model) const override;
    std::unique_ptr<cSeekCriteria> Clone() const override;

private:
    std::vector<int> m_abstaende;
};

class cSeekCriteriaList {
public:
    cSeekCriteriaList();
    virtual ~cSeekCriteriaList();
    cSeekCriteriaList(const cSeekCriteriaList&) = delete;
    cSeekCriteriaList& operator=(const cSeekCriteriaList&) = delete;

    // Appends a copy; the caller keeps its own criterion.
    void Add(const cSeekCriteria& criteria);
    int Count() const { return int(m_criteria.size()); }
    // 0 <= index < Count().
    const cSeekCriteria& GetAt(int index) const { return *m_criteria[size_t(index)]; }
    // Every criterion accepts, asked in order up to the first refusal; an empty list accepts all.
    bool AcceptAll(const cModell& model) const;

private:
    std::vector<std::unique_ptr<cSeekCriteria>> m_criteria;
};
