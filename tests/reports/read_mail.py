#!/usr/bin/python3
"""Dumps a received e-mail as JSON, read by Python's own email package."""
import base64
import email
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    msg = email.message_from_binary_file(f, policy=email.policy.default)

out = {
    "subject": str(msg["Subject"]),
    "from": str(msg["From"]),
    "from_name": msg["From"].addresses[0].display_name,
    "from_address": msg["From"].addresses[0].addr_spec,
    "reply_to": str(msg["Reply-To"]),
    "to": [a.addr_spec for a in msg["To"].addresses],
    "cc": [a.addr_spec for a in msg["Cc"].addresses] if msg["Cc"] else [],
    "notification": str(msg["Disposition-Notification-To"]) if msg["Disposition-Notification-To"] else None,
    "defects": [type(d).__name__ for d in msg.defects],
    "html": None,
    "attachments": [],
}
for part in msg.walk():
    if part.is_multipart():
        continue
    if part.get_content_disposition() == "attachment":
        out["attachments"].append({
            "filename": part.get_filename(),
            "base64": base64.b64encode(part.get_payload(decode=True)).decode("ascii"),
        })
    elif part.get_content_type() == "text/html":
        out["html"] = part.get_content()
        out["html_charset"] = part.get_content_charset()
print(json.dumps(out, ensure_ascii=False))
