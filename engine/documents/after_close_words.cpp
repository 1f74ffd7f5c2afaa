// The words a document prints after its total, English and French, as the pieces of a
// name key (no accents, no punctuation). A closed list: a word of another business's
// name, of another kind of document or of an item is not here, and a line holding one
// is no line of the document's.
#include <set>
#include <string>
#include <string_view>

#include "engine/core/unicode.h"
#include "engine/documents/after_close.h"

namespace cw::documents {

// Tells whether one piece of a name key is a word that a document prints after its total, by
// looking its lower-cased form up in a fixed English and French list. It judges single words:
// "thank" and "you" are both found, while "thank you" in one string is not, so a line's key has to
// be split before its pieces are asked about. The phrases in closing_lines.cpp are matched whole
// and in capitals, so an entry can't move between the two lists unchanged. Nothing is kept but the
// constant list, and an empty piece gives false.
bool closing_word(std::string_view key) {
  // The set is built on the first call and kept, so later calls pay for a lookup alone. An entry
  // has to be one lower-case word without accents: "recu" is found, but "Recu" typed here could
  // never equal a lower-cased piece. Single letters such as "d" and "l" are what an elided French
  // word leaves in a key, as in MERCI D AVOIR MAGASINE CHEZ in the other list. Some words stand in
  // two groups, "a", "s", "no" and "nos" among them. The set holds each once, so dropping a word
  // means removing it from both groups.
  static const std::set<std::string, std::less<>> words = {
      // Joining words of its sentences.
      "a", "an", "the", "and", "or", "of", "in", "on", "at", "by", "for", "to", "from", "with", "within", "without",
      "into", "upon", "after", "before", "per", "as", "if", "is", "are", "be", "been", "will", "may", "must", "shall",
      "can", "not", "no", "all", "any", "each", "every", "our", "we", "us", "you", "your", "this", "these", "that",
      "those", "which", "it", "its", "please", "here", "above", "below", "only", "also", "s",
      "de", "du", "des", "la", "le", "les", "l", "d", "et", "ou", "en", "au", "aux", "a", "sur", "par", "pour", "avec",
      "sans", "dans", "vous", "votre", "vos", "nous", "notre", "nos", "est", "sont", "sera", "tout", "toute", "tous",
      "toutes", "chaque", "ce", "cette", "ces", "ci", "dessus", "veuillez", "svp", "s", "y", "qui", "que",
      // Labels of its number, its dates and its pages.
      "no", "nos", "number", "num", "numero", "date", "dated", "page", "continued", "cont", "contd", "suite",
      "printed", "print", "imprime", "imprimee", "issued",
      // Its total and the money settling it.
      "total", "totals", "amount", "amounts", "due", "now", "grand", "balance", "owing", "outstanding", "pay", "paid",
      "payment", "payments", "payable", "received", "applied", "tendered", "tender", "change", "cash", "back",
      "tip", "tips", "gratuity", "deposit", "cad", "usd", "montant", "solde", "paye", "payee", "paiement",
      "paiements", "versement", "recu", "rendu", "monnaie", "comptant", "especes", "pourboire", "depot", "payer",
      "verser", "thank", "thanks", "merci",
      // A card slip's and a till's words.
      "visa", "mastercard", "master", "mc", "card", "cards", "carte", "cartes", "amex", "american", "express",
      "discover", "debit", "interac", "flash", "contactless", "tap", "chip", "puce", "swipe", "swiped", "inserted",
      "manual", "keyed", "entry", "method", "mode", "saisie", "pin", "verified", "verifie", "nip", "signature",
      "sign", "signed", "purchase", "purchases", "sale", "sales", "achat", "achats", "vente", "ventes", "approved",
      "approval", "approve", "approuve", "approuvee", "approbation", "declined", "refuse", "refusee", "auth",
      "authorization", "authorisation", "autorisation", "autor", "code", "ref", "reference", "terminal", "term",
      "tid", "mid", "id", "trans", "transaction", "transactions", "txn", "seq", "sequence", "batch", "lot", "trace",
      "account", "acct", "type", "chequing", "checking", "savings", "cheque", "cheques", "check", "checks", "compte",
      "epargne", "cashier", "caissier", "caissiere", "server", "serveur", "serveuse", "clerk", "operator", "lane",
      "caisse", "register", "reg", "store", "magasin", "till", "station", "customer", "client", "cliente", "merchant",
      "marchand", "commercant", "copy", "copie", "retain", "keep", "conserver", "conservez", "records", "record",
      "dossiers", "cardholder", "titulaire", "agreement", "contrat", "issuer", "emetteur", "pursuant", "according",
      "aid", "tvr", "tsi", "arqc", "tc", "emv", "app", "application", "preferred", "time", "heure", "items", "item",
      "sold", "qty", "count", "points", "earned", "redeemed", "member", "rewards", "loyalty", "saved", "today",
      "important", "original", "duplicate",
      // A remittance stub's, a reminder's and a delivery confirmation's words.
      "detach", "detacher", "detachez", "retourner", "retournez", "stub", "talon", "remise", "coupon", "portion",
      "remittance", "advice", "avis", "remit", "remettre", "remitted", "enclosed", "inclus", "joint", "make",
      "faire", "payables", "ordre", "mail", "send", "envoyer", "reminder", "rappel", "past", "overdue", "retard",
      "souffrance", "delivery", "livraison", "confirmation", "name", "nom", "good", "condition", "earliest",
      "convenience", "kindly", "disregard", "already", "sent", "ignore",
      // Its terms, warranty, notes, thanks and policies.
      "terms", "conditions", "modalites", "net", "days", "day", "jours", "jour", "month", "months", "monthly", "mois",
      "year", "years", "annum", "annual", "ans", "interest", "interet", "interets", "rate", "taux", "charged",
      "charge", "charges", "late", "accounts", "comptes", "returned", "retourne", "retournes", "nsf", "fee", "fees",
      "frais", "subject", "applies", "apply", "appliquent", "applique", "warranty", "warranties", "garantie", "guarantee", "guaranteed", "garanti", "parts",
      "pieces", "labour", "labor", "main", "oeuvre", "uvre", "workmanship", "defects", "defect", "defauts",
      "materials", "covered", "period", "periode", "returns", "exchange", "exchanges", "echange", "echanges",
      "policy", "policies", "politique", "accepted", "acceptes", "unused", "packaging", "notes", "note", "comments",
      "commentaires", "memo", "questions", "question", "contact", "call", "email", "courriel", "phone", "telephone",
      "tel", "online", "business", "affaires", "patronage", "appreciated", "appreciate", "choosing", "shopping",
      "visit", "again", "soon", "come", "great", "nice", "have", "bonne", "journee", "included", "including", "incl",
      "compris", "taxes", "tax", "gst", "hst", "pst", "qst", "tps", "tvq", "registration", "enregistrement", "bn",
      "rt", "transfer", "etransfer", "e", "virement", "electronic", "electronique", "direct", "accept", "acceptons",
      "immediately", "prompt", "thereafter", "compounded", "calculated", "minimum", "min", "minimaux", "summary",
      "information", "re", "regarding", "objet", "registered", "supplier", "small", "inscrit", "show", "shows",
      "warrants", "warranted", "manufacturer", "manufacturers", "one", "two", "three", "thirty", "sixty",
      "ninety", "try", "another",
      // A company's designation after its name, which its first page may leave out.
      "ltd", "limited", "inc", "incorporated", "corp", "corporation", "co", "company", "llc", "llp", "lp", "ltee",
      "limitee", "enr", "enrg", "senc", "cie", "ulc", "plc"};
  // Case is the one thing evened out here, so "DUE", "Due" and "due" all give true. The comparison
  // is of the whole piece: "dues" is not found through "due", and "30" is not found although
  // "thirty" is, because no entry is a figure. The answer depends on the piece alone and not on
  // its neighbours. "change" gives true in whatever line it stands, so a verdict on a line needs
  // its other pieces tested as well.
  return words.contains(to_lower(key));
}

}  // namespace cw::documents
