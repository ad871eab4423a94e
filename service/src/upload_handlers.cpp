// The uploads: a file (POST /) and an image fetched by its address
// (POST /transload.php).
#include "router.h"

#include "image_format.h"

namespace tavlora {

// Sends the XML answer to an upload, spoiled first if the current request carries a fault. Two
// kinds change single fields here, before the XML is built; with a fault of whatever kind, the
// answer then goes through HostileAnswerXml instead of UploadAnswerXml.
void Router::SendUploadAnswer(Response& res, UploadAnswer answer, int status) const {
  if (t_ctx.fault && t_ctx.fault->kind == FaultKind::kNoImage) answer.image_link.reset();
  if (t_ctx.fault && t_ctx.fault->kind == FaultKind::kThumbCaps) answer.thumb_exists = "Yes";
  SetXml(res, status, t_ctx.fault ? HostileAnswerXml(*t_ctx.fault, std::move(answer)) : UploadAnswerXml(answer));
}

void Router::Upload(const Request&, Response& res, const Form& form) {
  const FormPart* file = form.Find("fileupload");
  if (!file) return SetText(res, 400, "malformed upload: missing file part \"fileupload\"");
  // An empty part is refused in XML even if the form did not ask for XML, while a missing part
  // gets plain text.
  if (file->data.empty()) {
    return SendUploadAnswer(res, RefusalAnswer("the file part \"fileupload\" is empty"), 400);
  }
  UploadMeta meta;
  meta.original_name = file->filename.value_or("");
  meta.declared_type = file->content_type;
  meta.owner = t_ctx.user;
  // Only the exact value "no" turns this off.
  meta.is_public = form.Value("public") != "no";
  meta.tags = form.Value("tags");
  if (form.Value("optimage") == "1") meta.optsize = form.Value("optsize");
  meta.remove_size_bar = form.Value("rembar") == "1";
  StoreAndAnswer(res, file->data, std::move(meta), form.Value("xml") == "yes");
}

// The common end of Upload and Transload. A refused picture leaves no trace, since the check comes
// before the store is touched.
void Router::StoreAndAnswer(Response& res, const std::string& bytes, UploadMeta meta, bool as_xml) {
  // As an image host does: what it cannot read as a picture it does not host.
  if (!IsReadableImage(bytes)) {
    const std::string reason = "the file " + meta.original_name + " is not an image the service can read";
    if (as_xml) return SendUploadAnswer(res, RefusalAnswer(reason), 400);
    return SetHtml(res, 400, MessagePage("Upload refused", reason));
  }
  std::string error;
  auto image = state_.store.Add(bytes, meta, error);
  if (!image) return SetText(res, 500, "cannot store the image: " + error);
  // Runs after Add because the code is known only from the stored image. Without an owner, no
  // account is changed.
  if (!image->meta.owner.empty()) state_.accounts.AddImage(image->meta.owner, image->code);
  if (as_xml) return SendUploadAnswer(res, AnswerFor(*image, domain()));
  SetHtml(res, 200, DonePage(*image, domain()));
}

void Router::Transload(const Request& req, Response& res, const Form& form) {
  const FormPart* url = form.Find("url");
  if (!url) {
    // A file sent to this address is handled as a plain upload, but only without a url field; a
    // form with both is fetched.
    if (form.Find("fileupload")) return Upload(req, res, form);
    return SetText(res, 400, "malformed transload: missing field \"url\"");
  }
  FetchResult fetched = state_.transloader.Fetch(url->data);
  // The status is left to the default here and for an empty image, whereas Upload passes 400
  // itself.
  if (!fetched.ok) return SendUploadAnswer(res, RefusalAnswer(fetched.refusal));
  if (fetched.bytes.empty()) return SendUploadAnswer(res, RefusalAnswer("the image at " + url->data + " is empty"));
  UploadMeta meta;
  meta.original_name = fetched.name;
  meta.declared_type = fetched.content_type;
  meta.owner = t_ctx.user;
  meta.is_public = form.Value("public") != "no";
  meta.tags = form.Value("tags");
  if (form.Value("optimage") == "1") meta.optsize = form.Value("optsize");
  meta.remove_size_bar = form.Value("rembar") == "1";
  meta.source_url = url->data;
  StoreAndAnswer(res, fetched.bytes, std::move(meta), form.Value("xml") == "yes");
}

}  // namespace tavlora
