#include "sitebuilder/frame/PopSozai.h"

#include "shared/core/DateTime.h"
#include "shared/core/TDParm.h"
#include "shared/core/TextUtil.h"

void TSozaiEdit::Load(const TArCommon& rec) {
    loaded_ = rec;
    fields = TSozaiFields();
    fields.folder = rec.AcFolder != 0;
    fields.info = rec.AcINFO != 0;
    fields.sakujo = rec.AcSakujo != 0;
    fields.type = rec.AcType;
    fields.kind = rec.AcExtent;
    shownKind_ = rec.AcExtent;
    kindChosen_ = false;
    fields.renban = rec.AcRenban;
    fields.oyaNo = rec.AcOyaNo;
    fields.rootNo = rec.AcRootNo;
    fields.ymd = DateTimeToStr(rec.AcYMD);
    fields.user = FixedText(rec.AcUser);
    fields.name = FixedText(rec.AcName);
    fields.path = FixedText(rec.AcPath);
    fields.title = FixedText(rec.AcTitle);
    fields.comment = FixedText(rec.AcComment);
    fields.page = FixedText(rec.AcPage);
}

void TSozaiEdit::SelectType(int type) {
    fields.type = type;
    shownKind_ = type;
}

void TSozaiEdit::SelectKind(int kind) {
    shownKind_ = kind;
    fields.kind = kind;
    kindChosen_ = true;
}

TArCommon TSozaiEdit::Record() const {
    TArCommon r = ZeroRecord();
    r.AcFolder = fields.folder ? 1 : 0;
    r.AcINFO = fields.info ? 1 : 0;
    r.AcSakujo = fields.sakujo ? 1 : 0;
    r.AcType = fields.type;
    r.AcExtent = kindChosen_ ? fields.kind : loaded_.AcExtent;
    r.AcRenban = fields.renban;
    r.AcOyaNo = fields.oyaNo;
    r.AcRootNo = fields.rootNo;
    TDateTime dt = loaded_.AcYMD;
    if (!TryStrToDateTime(fields.ymd, dt)) dt = loaded_.AcYMD;
    r.AcYMD = dt;
    StrToFixedBuf(fields.user, r.AcUser);
    StrToFixedBuf(fields.name, r.AcName);
    StrToFixedBuf(fields.path, r.AcPath);
    StrToFixedBuf(fields.title, r.AcTitle);
    StrToFixedBuf(fields.comment, r.AcComment);
    StrToFixedBuf(fields.page, r.AcPage);
    return r;
}
