// A clang plugin for unity builds: a batch compiles several .cpp files as one translation unit,
// so a file that uses a name it does not include compiles there when an earlier file of the batch
// brings the header in, and fails once it is compiled on its own (a changed batch, a file-by-file
// build). The plugin rides along with the batch's own compile: it records which files each file
// includes, and reports, as an error, a name a batch's file uses whose declaration (or, where the
// use needs the whole class, whose definition) lies in no file that it includes itself, directly
// or through its headers. Declarations from the precompiled header count as included: every file
// of the target gets it.
//
// Load with: clang++ -fplugin=libkartova_unity_includes.so ... (it acts only on CMake's
// Unity/unity_<n>_<lang>.<ext> sources).

#include "clang/AST/ASTConsumer.h"
#include "clang/AST/ASTContext.h"
#include "clang/AST/DeclTemplate.h"
#include "clang/AST/ExprCXX.h"
#include "clang/AST/RecursiveASTVisitor.h"
#include "clang/Basic/SourceManager.h"
#include "clang/Frontend/CompilerInstance.h"
#include "clang/Frontend/FrontendPluginRegistry.h"
#include "clang/Lex/MacroInfo.h"
#include "clang/Lex/PPCallbacks.h"
#include "clang/Lex/Preprocessor.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/SmallVector.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace clang;

namespace {

// Who includes whom in this translation unit, and the files of the batch in their order.
struct BatchIncludes {
    llvm::DenseMap<const FileEntry*, llvm::SmallVector<const FileEntry*, 8>> includes;
    llvm::DenseSet<const FileEntry*> members;
    llvm::DenseMap<const FileEntry*, llvm::DenseSet<const FileEntry*>> reachable;
    struct MacroUse {
        const FileEntry* member;
        SourceLocation at;
        SourceLocation definedAt;
        std::string name;
    };
    std::vector<MacroUse> macroUses;

    // The member itself and every file it includes, directly or through other files.
    const llvm::DenseSet<const FileEntry*>& reach(const FileEntry* member) {
        auto found = reachable.find(member);
        if (found != reachable.end()) return found->second;
        llvm::DenseSet<const FileEntry*> seen{member};
        llvm::SmallVector<const FileEntry*, 64> pending{member};
        while (!pending.empty()) {
            const FileEntry* file = pending.pop_back_val();
            auto edges = includes.find(file);
            if (edges == includes.end()) continue;
            for (const FileEntry* next : edges->second) {
                if (seen.insert(next).second) pending.push_back(next);
            }
        }
        return reachable[member] = std::move(seen);
    }
};

class IncludeRecorder : public PPCallbacks {
public:
    IncludeRecorder(SourceManager& sources, BatchIncludes& batch) : sources_(sources), batch_(batch) {}

    void InclusionDirective(SourceLocation hash, const Token&, StringRef, bool, CharSourceRange,
                            OptionalFileEntryRef file, StringRef, StringRef, const Module*,
                            SrcMgr::CharacteristicKind) override {
        if (!file) return;
        const FileID from = sources_.getFileID(hash);
        const FileEntry* includer = sources_.getFileEntryForID(from);
        if (includer == nullptr) return;
        batch_.includes[includer].push_back(&file->getFileEntry());
        if (from == sources_.getMainFileID()) batch_.members.insert(&file->getFileEntry());
    }

    void MacroExpands(const Token& name, const MacroDefinition& definition, SourceRange, const MacroArgs*) override {
        const MacroInfo* info = definition.getMacroInfo();
        if (info == nullptr || info->isBuiltinMacro()) return;
        const SourceLocation at = sources_.getSpellingLoc(name.getLocation());
        const FileEntry* file = sources_.getFileEntryForID(sources_.getFileID(at));
        if (file == nullptr || !batch_.members.contains(file)) return;
        batch_.macroUses.push_back({file, at, info->getDefinitionLoc(), name.getIdentifierInfo()->getName().str()});
    }

private:
    SourceManager& sources_;
    BatchIncludes& batch_;
};

class UseChecker : public RecursiveASTVisitor<UseChecker> {
public:
    UseChecker(ASTContext& context, BatchIncludes& batch)
        : sources_(context.getSourceManager()), diagnostics_(context.getDiagnostics()), batch_(batch) {
        notIncluded_ = diagnostics_.getCustomDiagID(
            DiagnosticsEngine::Error,
            "'%0' is declared in %1, which this file does not include: it compiles only inside its unity batch");
        notIncludedWhole_ = diagnostics_.getCustomDiagID(
            DiagnosticsEngine::Error,
            "'%0' is defined in %1, which this file does not include: it compiles only inside its unity batch");
    }

    void checkMacros() {
        for (const auto& use : batch_.macroUses) {
            const FileEntry* where = nullptr;
            if (!visible(use.member, use.definedAt, where)) report(notIncluded_, use.member, use.at, use.name, where);
        }
    }

    bool VisitDeclRefExpr(DeclRefExpr* expression) {
        checkDeclared(expression->getLocation(), expression->getDecl());
        return true;
    }

    bool VisitMemberExpr(MemberExpr* expression) {
        const SourceLocation at = expression->getMemberLoc();
        checkDeclared(at, expression->getMemberDecl());
        QualType base = expression->getBase()->getType();
        if (expression->isArrow()) {
            if (const auto* pointer = base->getAs<PointerType>()) base = pointer->getPointeeType();
        }
        checkDefined(at, base);
        return true;
    }

    bool VisitCXXDynamicCastExpr(CXXDynamicCastExpr* expression) {
        checkDefined(expression->getExprLoc(), pointee(expression->getTypeAsWritten()));
        return true;
    }

    bool VisitCastExpr(CastExpr* expression) {
        switch (expression->getCastKind()) {
        case CK_DerivedToBase:
        case CK_UncheckedDerivedToBase:
        case CK_BaseToDerived:
            checkDefined(expression->getExprLoc(), pointee(expression->getSubExpr()->getType()));
            checkDefined(expression->getExprLoc(), pointee(expression->getType()));
            break;
        default:
            break;
        }
        return true;
    }

    bool VisitVarDecl(VarDecl* variable) {
        // A variable of a class type (not a pointer or a reference to one) needs the class's definition.
        if (!isa<ParmVarDecl>(variable) && !variable->isImplicit() && !variable->hasExternalStorage()) {
            checkDefined(variable->getLocation(), variable->getType());
        }
        return true;
    }

    bool VisitTagTypeLoc(TagTypeLoc type) {
        checkDeclared(type.getNameLoc(), type.getDecl());
        return true;
    }

    bool VisitTypedefTypeLoc(TypedefTypeLoc type) {
        const TypedefNameDecl* alias = type.getTypedefNameDecl();
        // Two files of a batch may each name the same type alike (a file-local `using Action = ...`):
        // the batch's lookup may find the other file's alias, the file alone its own.
        if (const FileEntry* member = memberAt(type.getNameLoc())) {
            const auto own = ownAliases_.find({member, alias->getName().str()});
            if (own != ownAliases_.end() &&
                own->second.count(alias->getUnderlyingType().getCanonicalType().getAsOpaquePtr()) != 0) {
                return true;
            }
        }
        if (const FileEntry* member = memberAt(type.getNameLoc())) {
            if (sameAliasVisible(member, alias)) return true;
        }
        checkDeclared(type.getNameLoc(), alias);
        return true;
    }

    // Whether `member` sees another name for the same type where the batch's lookup found another
    // file's file-local alias: the type itself under that name, or an alias of that name in the
    // alias's namespace or one around it (say a header's `using Json = ...`).
    bool sameAliasVisible(const FileEntry* member, const TypedefNameDecl* alias) {
        const FileEntry* where = nullptr;
        // An alias named as the class or enumeration it stands for, which the file sees itself
        // (through a using-declaration of its own, say).
        if (const TagDecl* tag = alias->getUnderlyingType()->getAsTagDecl()) {
            if (tag->getDeclName() == alias->getDeclName() && anyDeclarationVisible(member, tag, where)) return true;
        }
        const void* type = alias->getUnderlyingType().getCanonicalType().getAsOpaquePtr();
        for (const DeclContext* scope = alias->getDeclContext(); scope != nullptr; scope = scope->getParent()) {
            if (!scope->isFileContext()) continue;
            for (const NamedDecl* found : scope->getPrimaryContext()->lookup(alias->getDeclName())) {
                const auto* other = dyn_cast<TypedefNameDecl>(found);
                if (other == nullptr || other == alias ||
                    other->getUnderlyingType().getCanonicalType().getAsOpaquePtr() != type) {
                    continue;
                }
                if (visible(member, other->getLocation(), where)) return true;
            }
        }
        return false;
    }

    // Notes the type aliases each file of the batch declares itself.
    void noteOwnAlias(const TypedefNameDecl* alias) {
        const SourceLocation at = sources_.getExpansionLoc(alias->getLocation());
        const FileEntry* file = sources_.getFileEntryForID(sources_.getFileID(at));
        if (file == nullptr || !batch_.members.contains(file)) return;
        ownAliases_[{file, alias->getName().str()}].insert(
            alias->getUnderlyingType().getCanonicalType().getAsOpaquePtr());
    }

    bool VisitTemplateSpecializationTypeLoc(TemplateSpecializationTypeLoc type) {
        if (TemplateDecl* declaration = type.getTypePtr()->getTemplateName().getAsTemplateDecl()) {
            checkDeclared(type.getTemplateNameLoc(), declaration);
        }
        return true;
    }

private:
    static QualType pointee(QualType type) {
        if (const auto* pointer = type->getAs<PointerType>()) return pointer->getPointeeType();
        if (const auto* reference = type->getAs<ReferenceType>()) return reference->getPointeeType();
        return type;
    }

    // The batch's file a use is written in; null for a use written in a header (or a macro's body
    // there), which is that header's affair.
    const FileEntry* memberAt(SourceLocation at) const {
        if (at.isInvalid()) return nullptr;
        const FileEntry* file = sources_.getFileEntryForID(sources_.getFileID(sources_.getSpellingLoc(at)));
        return file != nullptr && batch_.members.contains(file) ? file : nullptr;
    }

    // Whether a declaration at `place` is seen by `member` on its own; `where` names its file.
    bool visible(const FileEntry* member, SourceLocation place, const FileEntry*& where) {
        if (place.isInvalid()) return true;
        place = sources_.getExpansionLoc(place);
        if (sources_.isLoadedSourceLocation(place)) return true;  // from the precompiled header
        where = sources_.getFileEntryForID(sources_.getFileID(place));
        if (where == nullptr) return true;  // built in, or from the command line
        return batch_.reach(member).contains(where);
    }

    bool anyDeclarationVisible(const FileEntry* member, const Decl* declaration, const FileEntry*& where) {
        for (const Decl* each : declaration->redecls()) {
            if (visible(member, each->getLocation(), where)) return true;
        }
        return false;
    }

    void checkDeclared(SourceLocation at, const NamedDecl* declaration) {
        if (declaration == nullptr || declaration->isImplicit()) return;
        const FileEntry* member = memberAt(at);
        if (member == nullptr) return;
        const FileEntry* where = nullptr;
        if (anyDeclarationVisible(member, declaration, where)) return;
        // An instantiation is declared where its template is.
        if (const auto* function = dyn_cast<FunctionDecl>(declaration)) {
            if (const FunctionTemplateDecl* primary = function->getPrimaryTemplate()) {
                if (anyDeclarationVisible(member, primary, where)) return;
            }
            if (const FunctionDecl* pattern = function->getTemplateInstantiationPattern()) {
                if (anyDeclarationVisible(member, pattern, where)) return;
            }
        }
        if (const auto* record = dyn_cast<CXXRecordDecl>(declaration)) {
            if (const CXXRecordDecl* pattern = record->getTemplateInstantiationPattern()) {
                if (anyDeclarationVisible(member, pattern, where)) return;
            }
        }
        report(notIncluded_, member, at, declaration->getQualifiedNameAsString(), where);
    }

    void checkDefined(SourceLocation at, QualType type) {
        if (type.isNull()) return;
        const CXXRecordDecl* record = type->getAsCXXRecordDecl();
        if (record == nullptr) return;
        const CXXRecordDecl* definition = record->getDefinition();
        if (definition == nullptr) return;  // incomplete everywhere: the compiler says so itself
        if (const CXXRecordDecl* pattern = definition->getTemplateInstantiationPattern()) definition = pattern;
        const FileEntry* member = memberAt(at);
        if (member == nullptr) return;
        const FileEntry* where = nullptr;
        if (visible(member, definition->getLocation(), where)) return;
        report(notIncludedWhole_, member, at, definition->getQualifiedNameAsString(), where);
    }

    void report(unsigned id, const FileEntry* member, SourceLocation at, const std::string& name,
                const FileEntry* where) {
        if (!reported_.insert({member, name}).second) return;  // once per file and name
        diagnostics_.Report(sources_.getSpellingLoc(at), id)
            << name << (where != nullptr ? where->tryGetRealPathName() : StringRef("another file"));
    }

    SourceManager& sources_;
    DiagnosticsEngine& diagnostics_;
    BatchIncludes& batch_;
    unsigned notIncluded_ = 0;
    unsigned notIncludedWhole_ = 0;
    std::set<std::pair<const FileEntry*, std::string>> reported_;
    std::map<std::pair<const FileEntry*, std::string>, std::set<const void*>> ownAliases_;
};

// Collects the type aliases the batch's files declare, before the uses are checked.
class AliasCollector : public RecursiveASTVisitor<AliasCollector> {
public:
    explicit AliasCollector(UseChecker& checker) : checker_(checker) {}
    bool VisitTypedefNameDecl(TypedefNameDecl* alias) {
        checker_.noteOwnAlias(alias);
        return true;
    }

private:
    UseChecker& checker_;
};

class BatchConsumer : public ASTConsumer {
public:
    BatchConsumer(SourceManager& sources, std::shared_ptr<BatchIncludes> batch)
        : sources_(sources), batch_(std::move(batch)) {}

    bool HandleTopLevelDecl(DeclGroupRef group) override {
        // Only what the batch's files declare at their top: headers are checked where they are
        // compiled on their own, and walking what the precompiled header holds would load all of it.
        for (Decl* declaration : group) {
            const SourceLocation at = sources_.getExpansionLoc(declaration->getLocation());
            const FileEntry* file = sources_.getFileEntryForID(sources_.getFileID(at));
            if (file != nullptr && batch_->members.contains(file)) topLevel_.push_back(declaration);
        }
        return true;
    }

    void HandleTranslationUnit(ASTContext& context) override {
        UseChecker checker(context, *batch_);
        AliasCollector aliases(checker);
        for (Decl* declaration : topLevel_) aliases.TraverseDecl(declaration);
        for (Decl* declaration : topLevel_) checker.TraverseDecl(declaration);
        checker.checkMacros();
    }

private:
    SourceManager& sources_;
    std::shared_ptr<BatchIncludes> batch_;
    std::vector<Decl*> topLevel_;
};

class UnityIncludesAction : public PluginASTAction {
protected:
    std::unique_ptr<ASTConsumer> CreateASTConsumer(CompilerInstance& compiler, StringRef file) override {
        // CMake names a batch's source Unity/unity_<n>_cxx.cxx; any other compile is left alone.
        const bool batch = file.contains("/Unity/unity_");
        if (!batch) return std::make_unique<ASTConsumer>();
        auto includes = std::make_shared<BatchIncludes>();
        compiler.getPreprocessor().addPPCallbacks(
            std::make_unique<IncludeRecorder>(compiler.getSourceManager(), *includes));
        return std::make_unique<BatchConsumer>(compiler.getSourceManager(), includes);
    }

    bool ParseArgs(const CompilerInstance&, const std::vector<std::string>&) override { return true; }

    ActionType getActionType() override { return AddAfterMainAction; }
};

}  // namespace

static FrontendPluginRegistry::Add<UnityIncludesAction> registration(
    "kartova-unity-includes", "reports names a unity batch's file uses but does not include");
