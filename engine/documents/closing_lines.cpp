// The closed lists of what a document prints after its total, English and French, each
// entry a whole heading, standing line or label as a name key prints it (capitals, no
// accents, no punctuation). A business's name, another kind of document or an item is
// none of them: a line printing one is read as what it is elsewhere.
#include "engine/documents/closing_lines.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/suppliers.h"

namespace cw::documents {
namespace {

using V = ValueKind;
using C = CodeKind;

// Builds an entry that is complete in itself, with no value expected after it. The standing flag
// is what puts its words into the set that standing_line compares with. The builders below name
// just the fields they set and leave the others at the defaults of ClosingLabel, so a new field
// there needs a default that suits all these entries. The words passed in are string literals,
// which stay valid for the whole run.
ClosingLabel heading(std::string_view words) { return {.words = words, .standing = true}; }
// Like a heading, but also flagged as a transaction's response. APPROVED, THANK YOU and MERCI are
// built this way, so they still pass standing_line. Some of these words have a second entry made
// by code(), because APPROVED can stand alone or have an approval code after it.
ClosingLabel status(std::string_view words) { return {.words = words, .standing = true, .response = true}; }
// Builds an entry that names a value, whose kind says how the text after it is to be read. It
// leaves standing unset, so TOTAL alone is no standing line. The column flag is false unless asked
// for: DATE and AMOUNT DUE pass true, while PRINT DATE and TOTAL NOW DUE do not.
ClosingLabel label(std::string_view words, ValueKind value, bool column = false) {
  return {.words = words, .value = value, .column = column};
}
// Builds a label for a code and says which code it is, so that different spellings of one label
// agree: AUTH, APPROVAL CODE and NO D AUTORISATION all carry kApproval. An entry made by label()
// with kCode, as REFERENCE is, gets the default code kind instead of one chosen here.
ClosingLabel code(std::string_view words, CodeKind kind) { return {.words = words, .value = V::kCode, .code = kind}; }
// Builds a label whose value is made of words from one closed set. The set named here is the one
// in_word_set takes, so ENTRY METHOD goes with kEntry and its words such as CHIP, and TYPE with
// kTransactionType and its words such as PURCHASE.
ClosingLabel words_of(std::string_view words, WordSet set) { return {.words = words, .value = V::kWords, .set = set}; }
// Fixes both the value kind and the code kind to the card ones, so no entry can have one without
// the other. It serves network names such as VISA as well as plain labels such as PAID BY and
// ENDING IN. The network itself is not stored here: card_network works it out from a key.
ClosingLabel card(std::string_view words) { return {.words = words, .value = V::kCard, .code = C::kCard}; }
// Builds a label followed by a number of a till, a table or the like. The kind says which number:
// STORE, MAGASIN and SUCCURSALE share kStore, and LANE, REGISTER and CAISSE share kTill. Entries
// that name no kind, such as PUMP, GUESTS and ITEMS, fall under kOther, so they can't be told
// apart by kind.
ClosingLabel count(std::string_view words, CodeKind kind = C::kOther) {
  return {.words = words, .value = V::kCount, .code = kind};
}
// Builds a label followed by a person, with the role as its kind: CASHIER, CLERK and VENDEUR share
// kCashier, SERVER and SERVEUSE share kServer. Signature lines and RECEIVED BY use label() with
// kPerson instead, which gives them no role.
ClosingLabel person(std::string_view words, CodeKind kind = C::kOther) {
  return {.words = words, .value = V::kPerson, .code = kind};
}
// Marks a payment processor's name. It is standing as well, so such a line passes both
// processor_line and standing_line, and through the latter names_no_business.
ClosingLabel processor(std::string_view words) { return {.words = words, .standing = true, .processor = true}; }
// Marks a refusal. It sets all that status() sets and the declined flag besides, so NOT APPROVED
// is a standing line and a response as well as a declined line. Code that asks about standing
// lines first will therefore accept a refusal too, and has to ask declined_line to tell it from an
// approval.
ClosingLabel declined(std::string_view words) {
  return {.words = words, .standing = true, .response = true, .declined = true};
}

// Puts the whole table together, by value. Only closing_labels should call it, because
// closing_entries hands out pointers to the entries and those must all lead into one lasting
// vector.
std::vector<ClosingLabel> all_labels() {
  // Each entry is written exactly as a name key comes out, in capitals, without accents and with a
  // space where an apostrophe stood, as in DATE D ECHEANCE. The lookups compare whole strings, so
  // an entry in another form would never be found. The same words may stand twice when they can
  // mean two things: PAYMENT is a heading and a money label, CHEQUE a heading and a tender, TERMS
  // a heading and a label. Order matters among such twins, because closing_entries returns them in
  // the order written here.
  std::vector<ClosingLabel> labels = {
      // A remittance portion's headings and its instructions.
      heading("REMITTANCE"), heading("REMITTANCE SLIP"), heading("REMITTANCE STUB"), heading("REMITTANCE ADVICE"),
      heading("REMITTANCE COUPON"), heading("REMITTANCE PORTION"), heading("REMITTANCE FORM"),
      heading("PAYMENT STUB"), heading("PAYMENT SLIP"), heading("PAYMENT COUPON"), heading("PAYMENT ADVICE"),
      heading("PAYMENT PORTION"), heading("PAYMENT REMITTANCE"), heading("PAYMENT REMITTANCE SLIP"),
      heading("REMIT PORTION"), heading("STUB"), heading("COUPON"), heading("TALON"), heading("TALON DE REMISE"),
      heading("TALON DE PAIEMENT"), heading("TALON DE VERSEMENT"), heading("TALON DE RETOUR"),
      heading("BORDEREAU DE PAIEMENT"), heading("BORDEREAU DE REMISE"), heading("BORDEREAU DE VERSEMENT"),
      heading("COUPON DE PAIEMENT"), heading("COUPON DE REMISE"), heading("AVIS DE PAIEMENT"),
      heading("PLEASE RETURN WITH PAYMENT"), heading("PLEASE RETURN WITH YOUR PAYMENT"),
      heading("RETURN WITH PAYMENT"), heading("RETURN WITH YOUR PAYMENT"),
      heading("PLEASE DETACH AND RETURN WITH PAYMENT"), heading("PLEASE DETACH AND RETURN WITH YOUR PAYMENT"),
      heading("PLEASE DETACH AND RETURN THIS PORTION WITH YOUR PAYMENT"),
      heading("PLEASE DETACH AND RETURN THIS PORTION WITH PAYMENT"),
      heading("PLEASE DETACH AND RETURN THIS STUB WITH YOUR PAYMENT"),
      heading("PLEASE DETACH AND RETURN THIS SLIP WITH YOUR PAYMENT"),
      heading("PLEASE RETURN THIS PORTION WITH YOUR PAYMENT"), heading("PLEASE RETURN THIS PORTION WITH PAYMENT"),
      heading("PLEASE RETURN THIS STUB WITH YOUR PAYMENT"), heading("RETURN THIS PORTION WITH YOUR PAYMENT"),
      heading("DETACH AND RETURN WITH PAYMENT"), heading("DETACH AND RETURN WITH YOUR PAYMENT"),
      heading("DETACH AND RETURN THIS PORTION WITH YOUR PAYMENT"), heading("PLEASE DETACH"),
      heading("VEUILLEZ RETOURNER CE TALON AVEC VOTRE PAIEMENT"),
      heading("VEUILLEZ DETACHER ET RETOURNER CE TALON AVEC VOTRE PAIEMENT"),
      heading("VEUILLEZ DETACHER ET RETOURNER CETTE PARTIE AVEC VOTRE PAIEMENT"),
      heading("DETACHER ET RETOURNER AVEC VOTRE PAIEMENT"), heading("RETOURNER AVEC VOTRE PAIEMENT"),
      heading("CUT HERE"), heading("CUT ALONG THE DOTTED LINE"), heading("DETACH HERE"), heading("TEAR HERE"),
      heading("FOLD AND DETACH"), heading("DETACHER ICI"), heading("DECOUPER ICI"), heading("COUPER ICI"),
      // A reminder's.
      heading("REMINDER"), heading("FRIENDLY REMINDER"), heading("PAYMENT REMINDER"), heading("FINAL REMINDER"),
      heading("REMINDER NOTICE"), heading("NOTICE"), heading("FINAL NOTICE"), heading("SECOND NOTICE"),
      heading("PAST DUE"), heading("PAST DUE NOTICE"), heading("OVERDUE"), heading("OVERDUE NOTICE"),
      heading("OVERDUE ACCOUNT"), heading("ACCOUNT OVERDUE"), heading("ACCOUNT PAST DUE"),
      heading("STATEMENT REMINDER"), heading("RAPPEL"), heading("AVIS DE RETARD"), heading("DERNIER AVIS"),
      heading("AVIS DE RAPPEL"), heading("RAPPEL DE PAIEMENT"), heading("PAIEMENT EN RETARD"),
      heading("COMPTE EN SOUFFRANCE"), heading("COMPTE EN RETARD"), heading("DEUXIEME AVIS"),
      // A delivery's confirmation and a job's sign-off.
      heading("DELIVERY CONFIRMATION"), heading("PROOF OF DELIVERY"), heading("CONFIRMATION OF DELIVERY"),
      heading("CONFIRMATION DE LIVRAISON"), heading("PREUVE DE LIVRAISON"), heading("GOODS RECEIVED"),
      heading("GOODS RECEIVED IN GOOD CONDITION"), heading("RECEIVED IN GOOD CONDITION"),
      heading("RECEIVED IN GOOD ORDER"), heading("MARCHANDISE RECUE EN BON ETAT"),
      heading("WORK COMPLETED TO MY SATISFACTION"), heading("WORK COMPLETED"), heading("JOB COMPLETED"),
      heading("TRAVAUX COMPLETES A MA SATISFACTION"), heading("TRAVAUX TERMINES"),
      // Its copies.
      heading("CUSTOMER COPY"), heading("MERCHANT COPY"), heading("CARDHOLDER COPY"), heading("CARDMEMBER COPY"),
      heading("CLIENT COPY"), heading("STORE COPY"), heading("OFFICE COPY"), heading("COPIE DU CLIENT"),
      heading("COPIE CLIENT"), heading("COPIE DU MARCHAND"), heading("COPIE MARCHAND"), heading("COPIE DU TITULAIRE"),
      heading("COPIE DU COMMERCANT"), heading("COPIE COMMERCANT"), heading("DUPLICATE"), heading("DUPLICATE COPY"),
      heading("REPRINT"), heading("COPY"), heading("COPIE"), heading("ORIGINAL"),
      // Its terms, warranty, policies, notes and messages.
      heading("TERMS"), heading("TERMS AND CONDITIONS"), heading("CONDITIONS"), heading("TERMS OF SALE"),
      heading("CONDITIONS OF SALE"), heading("PAYMENT TERMS"), heading("TERMS OF PAYMENT"),
      heading("GENERAL TERMS AND CONDITIONS"), heading("MODALITES"), heading("MODALITES ET CONDITIONS"),
      heading("MODALITES DE PAIEMENT"), heading("CONDITIONS DE VENTE"), heading("CONDITIONS GENERALES"),
      heading("CONDITIONS GENERALES DE VENTE"), heading("CONDITIONS DE PAIEMENT"), heading("WARRANTY"),
      heading("WARRANTY INFORMATION"), heading("LIMITED WARRANTY"), heading("GUARANTEE"), heading("GARANTIE"),
      heading("RETURN POLICY"), heading("RETURNS POLICY"), heading("RETURNS"), heading("EXCHANGE POLICY"),
      heading("RETURN AND EXCHANGE POLICY"), heading("REFUND POLICY"), heading("POLITIQUE DE RETOUR"),
      heading("POLITIQUE D ECHANGE"), heading("POLITIQUE DE RETOUR ET D ECHANGE"), heading("NOTES"), heading("NOTE"),
      heading("COMMENTS"), heading("REMARKS"), heading("MEMO"), heading("MESSAGE"), heading("MESSAGES"),
      heading("IMPORTANT"), heading("IMPORTANT MESSAGE"), heading("IMPORTANT MESSAGES"), heading("IMPORTANT NOTICE"),
      heading("IMPORTANT INFORMATION"), heading("IMPORTANT SAFETY INFORMATION"), heading("SAFETY INFORMATION"),
      heading("PAYMENT OPTIONS"), heading("PAYMENT METHODS"), heading("PAYMENT INFORMATION"), heading("HOW TO PAY"),
      heading("WAYS TO PAY"), heading("MODES DE PAIEMENT"), heading("REMARQUES"), heading("AVIS IMPORTANT"),
      heading("RENSEIGNEMENTS IMPORTANTS"), heading("MESSAGE IMPORTANT"), heading("INFORMATION"),
      heading("E AND OE"), heading("E AND O E"), heading("EOE"), heading("ERRORS AND OMISSIONS EXCEPTED"), heading("SAUF ERREUR OU OMISSION"),
      heading("SEO"),
      // Its thanks and its paid stamp.
      heading("THANKS"), heading("THANK YOU FOR YOUR BUSINESS"),
      heading("THANK YOU FOR YOUR PAYMENT"), heading("THANK YOU FOR YOUR ORDER"), heading("THANK YOU FOR SHOPPING"),
      heading("THANK YOU FOR SHOPPING WITH US"), heading("THANK YOU FOR DINING WITH US"),
      heading("THANK YOU FOR CHOOSING US"), heading("THANK YOU FOR YOUR PATRONAGE"),
      heading("THANK YOU FOR YOUR VISIT"), heading("THANK YOU COME AGAIN"), heading("PLEASE COME AGAIN"),
      heading("THANK YOU FOR SHOPPING AT"), heading("THANK YOU FOR SHOPPING WITH"), heading("THANK YOU FOR CHOOSING"),
      heading("THANK YOU FOR DINING AT"), heading("THANK YOU FOR DINING WITH"), heading("THANK YOU FOR VISITING"),
      heading("MERCI D AVOIR MAGASINE CHEZ"), heading("MERCI DE MAGASINER CHEZ"), heading("MERCI DE CHOISIR"),
      heading("MERCI D AVOIR CHOISI"),
      heading("HAVE A NICE DAY"), heading("HAVE A GREAT DAY"), heading("MERCI BEAUCOUP"),
      heading("MERCI DE VOTRE VISITE"), heading("MERCI DE VOTRE CONFIANCE"), heading("MERCI ET A BIENTOT"),
      heading("MERCI DE VOTRE ACHAT"), heading("MERCI DE VOTRE PAIEMENT"), heading("BONNE JOURNEE"),
      // A stub's instructions.
      heading("CLIP AND MAIL THIS COUPON WITH YOUR CHEQUE"), heading("CLIP AND MAIL THIS COUPON WITH YOUR PAYMENT"),
      heading("CLIP AND RETURN THIS COUPON WITH YOUR CHEQUE"), heading("CLIP AND RETURN THIS COUPON WITH YOUR PAYMENT"),
      heading("CLIP AND RETURN WITH YOUR PAYMENT"), heading("CLIP AND RETURN WITH PAYMENT"),
      heading("DETACH AND MAIL WITH YOUR CHEQUE"), heading("DETACH AND MAIL WITH YOUR PAYMENT"),
      heading("MAIL THIS COUPON WITH YOUR CHEQUE"), heading("MAIL THIS COUPON WITH YOUR PAYMENT"),
      heading("MAIL THIS PORTION WITH YOUR CHEQUE"), heading("MAIL THIS PORTION WITH YOUR PAYMENT"),
      heading("RETURN THIS COUPON WITH YOUR CHEQUE"), heading("RETURN THIS COUPON WITH YOUR PAYMENT"),
      heading("RETURN THIS STUB WITH YOUR CHEQUE"), heading("PLEASE RETURN THIS COUPON WITH YOUR PAYMENT"),
      heading("PLEASE MAIL THIS COUPON WITH YOUR CHEQUE"), heading("PLEASE MAIL THIS COUPON WITH YOUR PAYMENT"),
      heading("DECOUPEZ ET POSTEZ CE COUPON AVEC VOTRE CHEQUE"), heading("POSTEZ CE COUPON AVEC VOTRE CHEQUE"),
      heading("JOIGNEZ CE COUPON A VOTRE CHEQUE"), heading("JOINDRE CE TALON A VOTRE PAIEMENT"),
      heading("CREDIT CARD PAYMENT"), heading("DEBIT CARD PAYMENT"), heading("CARD PAYMENT"),
      heading("PAYMENT RECEIVED"), heading("PAIEMENT PAR CARTE"), heading("PAIEMENT PAR CARTE DE CREDIT"),
      // A folio's or an account's list of what was paid, on its later page too.
      heading("PAYMENTS"), heading("PAYMENT"), heading("PAIEMENTS"), heading("PAIEMENT"),
      heading("PAYMENTS RECEIVED"), heading("PAIEMENTS RECUS"), heading("PAYMENTS AND CREDITS"),
      heading("PAIEMENTS ET CREDITS"), heading("PAYMENT DETAILS"), heading("DETAIL DES PAIEMENTS"),
      heading("PAID"), heading("PAID IN FULL"), heading("PAYE"), heading("PAYEE"), heading("ACQUITTE"),
      heading("PAYMENT RECEIPT"), heading("RECEIPT OF PAYMENT"), heading("RECU DE PAIEMENT"),
      heading("DEPOSITS RECEIVED"), heading("DEPOSITS"), heading("DEPOTS RECUS"), heading("ACOMPTES RECUS"),
      heading("ACOMPTES VERSES"),
      // An account's or a contract's summary below the total: its money must still add up.
      heading("ACCOUNT SUMMARY"), heading("SUMMARY OF ACCOUNT"), heading("ACCOUNT ACTIVITY"),
      heading("SOMMAIRE DU COMPTE"), heading("RESUME DU COMPTE"), heading("CONTRACT SUMMARY"),
      heading("SOMMAIRE DU CONTRAT"), heading("PAYMENT SUMMARY"),
      heading("AGING"), heading("AGING SUMMARY"), heading("ACCOUNT AGING"), heading("AGED BALANCE"),
      heading("ANCIENNETE DU SOLDE"), heading("ANCIENNETE DES COMPTES"),
      // A restaurant's gratuity lines.
      heading("TAX SUMMARY"), heading("SOMMAIRE DES TAXES"), heading("TAXES"), heading("TAX BREAKDOWN"),
      heading("GRATUITY GUIDE"), heading("TIP GUIDE"), heading("SUGGESTED GRATUITY"), heading("SUGGESTED TIP"),
      heading("SERVICE NOT INCLUDED"), heading("GRATUITY NOT INCLUDED"), heading("SERVICE NON INCLUS"),
      heading("SERVICE NON COMPRIS"), heading("POURBOIRE NON INCLUS"), heading("POURBOIRE SUGGERE"),
      heading("POURBOIRE SUGGERE AVANT TAXES"), heading("SUGGESTED TIP BEFORE TAX"),
      heading("SUGGESTED GRATUITY BEFORE TAX"), heading("TIP GUIDE BEFORE TAX"), heading("PAID ONLINE"),
      heading("PAYE EN LIGNE"), heading("DETACH AND RETURN"), heading("DETACHER ET RETOURNER"),
      // A card slip's standing lines: its kind, how it was read, its status, its
      // cardholder's agreement, and the processor that printed it.
      heading("CHIP"), heading("TAP"), heading("CONTACTLESS"), heading("SANS CONTACT"),
      heading("PAIEMENT SANS CONTACT"), heading("ACHAT SANS CONTACT"), heading("CONTACTLESS PAYMENT"),
      heading("CONTACTLESS PURCHASE"), heading("SWIPED"),
      heading("INSERTED"), heading("PIN VERIFIED"), heading("VERIFIED BY PIN"), heading("NIP VERIFIE"),
      heading("NO SIGNATURE REQUIRED"), heading("SIGNATURE NOT REQUIRED"), heading("AUCUNE SIGNATURE REQUISE"),
      heading("SIGNATURE NON REQUISE"), status("APPROVED"), status("APPROVED THANK YOU"),
      status("TRANSACTION APPROVED"), status("APPROUVE"), status("APPROUVEE"), status("APPROUVE MERCI"),
      status("TRANSACTION APPROUVEE"), status("AUTHORIZED"), status("THANK YOU"), status("MERCI"),
      code("APPROVED", C::kApproval), code("APPROUVE", C::kApproval), code("APPROUVEE", C::kApproval),
      code("AUTHORIZED", C::kApproval), declined("DECLINED"), declined("TRANSACTION DECLINED"),
      declined("NOT APPROVED"), declined("REFUSE"), declined("REFUSEE"), declined("TRANSACTION REFUSEE"),
      declined("NON APPROUVE"),
      heading("PLEASE TRY ANOTHER CARD"), heading("TRY ANOTHER CARD"), heading("VEUILLEZ ESSAYER UNE AUTRE CARTE"),
      heading("CARDHOLDER WILL PAY CARD ISSUER ABOVE AMOUNT PURSUANT TO CARDHOLDER AGREEMENT"),
      heading("CARDHOLDER WILL PAY CARD ISSUER ABOVE AMOUNT PURSUANT TO CARD ISSUER AGREEMENT"),
      heading("CARDHOLDER AGREES TO PAY THE ABOVE AMOUNT ACCORDING TO THE CARD ISSUER AGREEMENT"),
      heading("I AGREE TO PAY THE ABOVE TOTAL AMOUNT ACCORDING TO THE CARD ISSUER AGREEMENT"),
      heading("LE TITULAIRE VERSERA CE MONTANT A L EMETTEUR CONFORMEMENT AU CONTRAT ADHERENT"),
      heading("RETAIN THIS COPY FOR YOUR RECORDS"), heading("KEEP THIS COPY FOR YOUR RECORDS"),
      heading("PLEASE RETAIN THIS COPY FOR YOUR RECORDS"), heading("PLEASE RETAIN THIS COPY"),
      heading("RETAIN THIS COPY"), heading("CONSERVEZ CETTE COPIE POUR VOS DOSSIERS"),
      heading("CONSERVEZ CETTE COPIE"), heading("CONSERVER CETTE COPIE POUR VOS DOSSIERS"),
      heading("DEVICE ACCOUNT"), heading("CHEQUING"), heading("CHEQUE"), heading("SAVINGS"), heading("EPARGNE"),
      heading("COMPTE CHEQUES"), heading("COMPTE CHEQUE"), heading("CHQ"), heading("SAV"), processor("MONERIS"), processor("MONERIS SOLUTIONS"),
      processor("GLOBAL PAYMENTS"), processor("CHASE"), processor("CHASE PAYMENTECH"),
      processor("CHASE MERCHANT SERVICES"), processor("TD MERCHANT SOLUTIONS"), processor("TD MERCHANT SERVICES"),
      processor("DESJARDINS"), processor("DESJARDINS SOLUTIONS DE PAIEMENT"), processor("ELAVON"),
      processor("FIRST DATA"), processor("FISERV"), processor("CLOVER"), processor("SQUARE"), processor("STRIPE"),
      processor("HELCIM"), processor("PAYPAL"), processor("ZETTLE"), processor("PAYPAL ZETTLE"), processor("NUVEI"),
      processor("PAYSAFE"), processor("BAMBORA"), processor("WORLDLINE"), processor("GLOBAL PAYMENTS CANADA"),

      // Money, which the caller judges by its figures: totals, tenders, change, tips,
      // rounding, deposits, payments and credits applied, and what is left.
      label("TOTAL", V::kMoney, true), label("TOTALS", V::kMoney), label("TOTAL DUE", V::kMoney, true),
      label("AMOUNT", V::kMoney, true), label("AMOUNT DUE", V::kMoney, true), label("TOTAL AMOUNT", V::kMoney),
      label("TOTAL AMOUNT DUE", V::kMoney), label("BALANCE", V::kMoney, true), label("BALANCE DUE", V::kMoney, true),
      label("BALANCE OWING", V::kMoney), label("AMOUNT OWING", V::kMoney), label("NOW DUE", V::kMoney),
      label("TOTAL OWING", V::kMoney), label("ACCOUNT BALANCE", V::kMoney), label("TOTAL ACCOUNT BALANCE", V::kMoney),
      label("TOTAL BALANCE", V::kMoney), label("BALANCE NOW DUE", V::kMoney), label("NEW BALANCE", V::kMoney),
      label("TOTAL CHARGED", V::kMoney), label("AMOUNT CHARGED", V::kMoney), label("THIS INVOICE", V::kMoney),
      label("CURRENT CHARGES", V::kMoney), label("NEW CHARGES", V::kMoney), label("PREVIOUS BALANCE", V::kMoney),
      label("BALANCE FORWARD", V::kMoney), label("MONTANT EXIGIBLE", V::kMoney), label("NOUVEAU SOLDE", V::kMoney),
      label("NOUVEAUX FRAIS", V::kMoney), label("FRAIS COURANTS", V::kMoney), label("SOLDE PRECEDENT", V::kMoney),
      label("MONTANT FACTURE", V::kMoney),
      label("TOTAL NOW DUE", V::kMoney), label("AMOUNT NOW DUE", V::kMoney), label("GRAND TOTAL", V::kMoney),
      label("INVOICE TOTAL", V::kMoney, true), label("TOTAL INVOICE", V::kMoney), label("INVOICE AMOUNT", V::kMoney, true),
      label("AMOUNT ENCLOSED", V::kMoney, true), label("AMOUNT PAID", V::kMoney, true), label("PAID", V::kMoney),
      label("PAYMENT", V::kMoney, true), label("PAYMENTS", V::kMoney), label("PAYMENT RECEIVED", V::kMoney),
      label("PAYMENT ON ACCOUNT", V::kMoney), label("PAYMENT APPLIED", V::kMoney), label("AMOUNT TENDERED", V::kMoney),
      label("TENDERED", V::kMoney), label("TENDER", V::kMoney), label("CASH", V::kMoney), label("CASH TENDERED", V::kMoney),
      label("CHANGE", V::kMoney), label("CHANGE DUE", V::kMoney), label("CASH BACK", V::kMoney),
      label("CASHBACK", V::kMoney), label("TIP", V::kMoney), label("TIPS", V::kMoney), label("GRATUITY", V::kMoney),
      label("CASH ROUNDING", V::kMoney), label("ROUNDING", V::kMoney), label("ROUNDED TOTAL", V::kMoney),
      label("CASH TOTAL", V::kMoney), label("TOTAL ROUNDED", V::kMoney), label("PURCHASE", V::kMoney),
      label("PURCHASE AMOUNT", V::kMoney), label("SALE", V::kMoney), label("AMOUNT TO PAY", V::kMoney),
      label("COD", V::kMoney), label("COD COLLECTED", V::kMoney), label("DEPOSIT", V::kMoney),
      label("DEPOSIT PAID", V::kMoney), label("DEPOSIT RECEIVED", V::kMoney), label("DEPOSIT APPLIED", V::kMoney),
      label("LESS DEPOSIT", V::kMoney), label("LESS", V::kMoney), label("APPLIED", V::kMoney),
      label("CREDIT APPLIED", V::kMoney), label("LESS PAYMENT", V::kMoney), label("GIFT CARD", V::kMoney),
      label("CHEQUE", V::kMoney), label("CHECK", V::kMoney), label("E TRANSFER", V::kMoney),
      label("ETRANSFER", V::kMoney), label("INTERAC E TRANSFER", V::kMoney), label("PAID BY E TRANSFER", V::kMoney),
      label("MONTANT", V::kMoney, true), label("MONTANT DU", V::kMoney, true), label("MONTANT TOTAL", V::kMoney),
      label("MONTANT VERSE", V::kMoney, true), label("MONTANT PAYE", V::kMoney, true), label("MONTANT A PAYER", V::kMoney),
      label("MONTANT INCLUS", V::kMoney), label("SOLDE", V::kMoney, true), label("SOLDE DU", V::kMoney, true),
      label("SOLDE A PAYER", V::kMoney), label("TOTAL A PAYER", V::kMoney), label("TOTAL ARRONDI", V::kMoney),
      label("TOTAL COMPTANT", V::kMoney), label("ARRONDI", V::kMoney), label("COMPTANT", V::kMoney),
      label("ESPECES", V::kMoney), label("MONNAIE", V::kMoney), label("MONNAIE RENDUE", V::kMoney),
      label("RENDU", V::kMoney), label("POURBOIRE", V::kMoney), label("ACHAT", V::kMoney), label("VENTE", V::kMoney),
      label("DEPOT", V::kMoney), label("DEPOT RECU", V::kMoney), label("PAIEMENT", V::kMoney, true),
      label("PAIEMENT RECU", V::kMoney), label("VERSEMENT", V::kMoney), label("REMISE EN ARGENT", V::kMoney),
      label("CARTE CADEAU", V::kMoney), label("MOINS", V::kMoney), label("APPLIQUE", V::kMoney),
      label("APPLIQUEE", V::kMoney),
      // What money applied refers to.
      label("CREDIT MEMO", V::kApplied), label("CREDIT NOTE", V::kApplied), label("NOTE DE CREDIT", V::kApplied),
      label("DEPOSIT PAID ON", V::kApplied), label("DEPOSIT ON", V::kApplied), label("PAID ON", V::kApplied),
      label("APPLIED TO", V::kApplied), label("APPLIED FROM", V::kApplied),

      // Its own number, account, dates and registration.
      label("INVOICE", V::kOwnNumber, true), label("INV", V::kOwnNumber), label("FACTURE", V::kOwnNumber, true),
      label("NO DE FACTURE", V::kOwnNumber, true), label("NUMERO DE FACTURE", V::kOwnNumber),
      label("RECEIPT", V::kOwnNumber), label("RECU", V::kOwnNumber), label("NO DE RECU", V::kOwnNumber),
      label("BILL", V::kOwnNumber), label("CHECK NO", V::kOwnNumber), label("CHEQUE NO", V::kOwnNumber),
      label("NO", V::kOwnNumber), label("NUMBER", V::kOwnNumber), label("NUMERO", V::kOwnNumber),
      label("ACCOUNT", V::kAccount, true), label("ACCT", V::kAccount), label("ACCOUNT NO", V::kAccount, true),
      label("CUSTOMER NO", V::kAccount, true), label("CUSTOMER NUMBER", V::kAccount, true),
      label("CUSTOMER ID", V::kAccount), label("CUSTOMER ACCOUNT", V::kAccount), label("CLIENT NO", V::kAccount),
      label("NO DE CLIENT", V::kAccount), label("NUMERO DE CLIENT", V::kAccount), label("NO DE COMPTE", V::kAccount),
      label("NUMERO DE COMPTE", V::kAccount),
      label("COMPTE", V::kAccount), label("COMPTE NO", V::kAccount), label("ACCOUNT NUMBER", V::kAccount),
      label("DATE", V::kDate, true), label("INVOICE DATE", V::kDate, true), label("RECEIPT DATE", V::kDate),
      label("BILL DATE", V::kDate), label("DUE DATE", V::kDate, true), label("DATE DUE", V::kDate, true),
      label("PAYMENT DUE", V::kDate), label("DUE", V::kDate), label("STATEMENT DATE", V::kDate),
      label("DATE OF INVOICE", V::kDate), label("DATE PAID", V::kDate, true), label("PAYMENT DATE", V::kDate),
      label("DATE DELIVERED", V::kDate), label("DELIVERED", V::kDate), label("DELIVERY DATE", V::kDate),
      label("DATE TIME", V::kDate), label("TIME", V::kDate), label("HEURE", V::kDate), label("DATE HEURE", V::kDate),
      label("DATE D ECHEANCE", V::kDate, true), label("ECHEANCE", V::kDate), label("DATE DE FACTURE", V::kDate, true),
      label("DATE DE PAIEMENT", V::kDate), label("PAYE LE", V::kDate), label("DATE DE LIVRAISON", V::kDate),
      label("LIVRE LE", V::kDate), label("DATE LIMITE", V::kDate), label("DATE DU PAIEMENT", V::kDate),
      label("DATE PRINTED", V::kDate), label("PRINTED", V::kDate), label("PRINTED ON", V::kDate),
      label("PRINT DATE", V::kDate), label("IMPRIME LE", V::kDate), label("DATE D IMPRESSION", V::kDate),
      // A fee its terms state, its figure no money: the rate or the floor after it.
      words_of("RETURNED CHEQUES", WordSet::kRate), words_of("RETURNED CHEQUE", WordSet::kRate),
      words_of("RETURNED CHEQUE FEE", WordSet::kRate), words_of("RETURNED CHECKS", WordSet::kRate),
      words_of("RETURNED PAYMENTS", WordSet::kRate), words_of("NSF", WordSet::kRate),
      words_of("NSF FEE", WordSet::kRate), words_of("NSF CHARGE", WordSet::kRate),
      words_of("LATE PAYMENT CHARGE", WordSet::kRate), words_of("LATE PAYMENT FEE", WordSet::kRate),
      words_of("LATE FEE", WordSet::kRate), words_of("LATE CHARGE", WordSet::kRate),
      words_of("LATE CHARGES", WordSet::kRate), words_of("INTEREST", WordSet::kRate),
      words_of("INTEREST CHARGE", WordSet::kRate), words_of("SERVICE CHARGE", WordSet::kRate),
      words_of("ADMINISTRATION FEE", WordSet::kRate), words_of("ADMIN FEE", WordSet::kRate),
      words_of("COLLECTION FEE", WordSet::kRate), words_of("FRAIS DE CHEQUE RETOURNE", WordSet::kRate),
      words_of("CHEQUES RETOURNES", WordSet::kRate), words_of("CHEQUE RETOURNE", WordSet::kRate),
      words_of("FRAIS DE RETARD", WordSet::kRate), words_of("FRAIS D ADMINISTRATION", WordSet::kRate),
      words_of("INTERETS", WordSet::kRate), words_of("INTERET", WordSet::kRate),
      label("GST", V::kRegistration), label("HST", V::kRegistration), label("GST HST", V::kRegistration),
      label("GST REG", V::kRegistration), label("HST REG", V::kRegistration), label("GST HST REG", V::kRegistration),
      label("GST REGISTRATION", V::kRegistration), label("HST REGISTRATION", V::kRegistration),
      label("TPS", V::kRegistration), label("TVQ", V::kRegistration), label("QST", V::kRegistration),
      label("PST", V::kRegistration), label("PST NO", V::kRegistration), label("PST REG", V::kRegistration),
      label("QST NO", V::kRegistration), label("TVQ NO", V::kRegistration), label("NO TVQ", V::kRegistration),
      label("TPS TVH", V::kRegistration), label("BN", V::kRegistration), label("BUSINESS NUMBER", V::kRegistration),
      label("REGISTRATION", V::kRegistration), label("NO D ENREGISTREMENT", V::kRegistration),
      label("TERMS", V::kTerms), label("PAYMENT TERMS", V::kTerms), label("MODALITES", V::kTerms),
      label("CONDITIONS", V::kTerms), label("CONDITIONS DE PAIEMENT", V::kTerms), label("DESCRIPTION", V::kNone, true),
      label("REFERENCE", V::kCode, true), label("DISCOUNT", V::kMoney, true),

      // The party it bills, named as its first page names it.
      label("CUSTOMER", V::kParty), label("CLIENT", V::kParty), label("BILL TO", V::kParty),
      label("BILLED TO", V::kParty), label("SOLD TO", V::kParty), label("CUSTOMER NAME", V::kParty),
      label("ACCOUNT NAME", V::kParty), label("NAME", V::kParty), label("NOM", V::kParty),
      label("NOM DU CLIENT", V::kParty), label("VENDU A", V::kParty), label("FACTURE A", V::kParty),

      // A slip's codes: one of each a transaction.
      code("AUTH", C::kApproval), code("AUTH CODE", C::kApproval), code("AUTHORIZATION", C::kApproval),
      code("AUTHORIZATION CODE", C::kApproval), code("AUTHORISATION", C::kApproval), code("APPROVAL", C::kApproval),
      code("APPROVAL CODE", C::kApproval), code("APPR CODE", C::kApproval), code("APPR", C::kApproval),
      code("AUTOR", C::kApproval), code("NO D AUTORISATION", C::kApproval), code("NO D AUTOR", C::kApproval),
      code("CODE D AUTORISATION", C::kApproval), code("NUMERO D AUTORISATION", C::kApproval),
      code("AUTORISATION", C::kApproval), code("AUTH NO", C::kApproval), code("AUTH NUMBER", C::kApproval),
      code("AUTHORIZATION NO", C::kApproval), code("APPROVAL NO", C::kApproval), code("APPR NO", C::kApproval),
      code("NO AUTOR", C::kApproval), code("NO AUTORISATION", C::kApproval), code("NO APPROBATION", C::kApproval),
      code("REF", C::kReference), code("RRN", C::kReference),
      code("RETRIEVAL REF", C::kReference), code("NO DE REFERENCE", C::kReference), code("REF NO", C::kReference),
      code("REFERENCE NO", C::kReference), code("REFERENCE NUMBER", C::kReference), code("OUR REF", C::kReference),
      code("YOUR REF", C::kReference), code("OUR REFERENCE", C::kReference), code("YOUR REFERENCE", C::kReference),
      code("CONFIRMATION", C::kReference), code("CONFIRMATION NO", C::kReference),
      code("CONFIRMATION NUMBER", C::kReference), code("NO DE CONFIRMATION", C::kReference),
      code("NUMERO DE CONFIRMATION", C::kReference),
      code("DOCUMENT", C::kReference), code("DOCUMENT NO", C::kReference), code("SEQ", C::kSequence),
      code("SEQUENCE", C::kSequence), code("NO DE SEQUENCE", C::kSequence), code("TRANS", C::kTransaction),
      code("TRANSACTION", C::kTransaction), code("TXN", C::kTransaction), code("TRANSACTION ID", C::kTransaction),
      code("NO DE TRANSACTION", C::kTransaction), code("TRACE", C::kTrace), code("STAN", C::kTrace),
      code("TERMINAL", C::kTerminal), code("TERMINAL ID", C::kTerminal), code("TERM", C::kTerminal),
      code("TERM ID", C::kTerminal), code("TID", C::kTerminal), code("NO DE TERMINAL", C::kTerminal),
      code("BATCH", C::kBatch), code("LOT", C::kBatch), code("NO DE LOT", C::kBatch), code("MERCHANT", C::kMerchant),
      code("MERCHANT ID", C::kMerchant), code("MERCH ID", C::kMerchant), code("MERCH", C::kMerchant),
      code("MERCH NO", C::kMerchant), code("MERCHANT NO", C::kMerchant), code("MID", C::kMerchant), code("NO DE MARCHAND", C::kMerchant),
      code("NO DE COMMERCANT", C::kMerchant), code("ISO RESP", C::kOther), code("ISO RESPONSE", C::kOther),
      code("RESP CODE", C::kOther), code("RESPONSE CODE", C::kOther), code("RESPONSE", C::kOther),
      code("RESP", C::kOther), code("CODE DE REPONSE", C::kOther), code("AID", C::kOther), code("TVR", C::kOther),
      code("TSI", C::kOther), code("ARQC", C::kOther), code("TC", C::kOther), code("ATC", C::kOther),
      // A survey invitation's code for this visit.
      code("SURVEY CODE", C::kSurvey), code("SURVEY NO", C::kSurvey), code("CODE DU SONDAGE", C::kSurvey),
      code("CODE SONDAGE", C::kSurvey),
      // A card, how it was read, what kind of transaction and account.
      card("VISA"), card("VISA CREDIT"), card("VISA DEBIT"), card("MASTERCARD"), card("MASTER CARD"), card("MC"),
      card("MASTERCARD CREDIT"), card("DEBIT MASTERCARD"), card("MASTERCARD DEBIT"), card("AMEX"),
      card("AMERICAN EXPRESS"), card("DISCOVER"), card("UNIONPAY"), card("JCB"), card("INTERAC"),
      card("INTERAC DEBIT"), card("INTERAC FLASH"), card("DEBIT"), card("DEBIT CARD"), card("CREDIT CARD"),
      card("CARD"), card("CARD NO"), card("CARD NUMBER"), card("CARTE"), card("CARTE NO"), card("NO DE CARTE"),
      card("APPLE PAY"), card("GOOGLE PAY"), card("SAMSUNG PAY"), card("PAID BY"), card("PAYMENT BY"),
      card("PAYE PAR"), card("ENDING"), card("ENDING IN"), card("CARD TYPE"), card("APPLICATION"), card("APP"),
      card("APP LABEL"), card("CARTE VISA"), card("CARTE MASTERCARD"), card("CARTE DE DEBIT"), card("CARTE DEBIT"),
      card("CARTE DE CREDIT"), card("CHARGED TO"), card("CHARGED"),
      card("PAID WITH"), card("PAYE AVEC"), card("PAID BY CARD"),
      words_of("ENTRY", WordSet::kEntry), words_of("ENTRY METHOD", WordSet::kEntry),
      words_of("ENTRY MODE", WordSet::kEntry), words_of("CARD ENTRY", WordSet::kEntry),
      words_of("MODE D ENTREE", WordSet::kEntry), words_of("ENTREE", WordSet::kEntry), words_of("MODE DE SAISIE", WordSet::kEntry),
      words_of("ACCT TYPE", WordSet::kAccountType), words_of("ACCOUNT TYPE", WordSet::kAccountType),
      words_of("TYPE DE COMPTE", WordSet::kAccountType), words_of("TRANS TYPE", WordSet::kTransactionType),
      words_of("TRANSACTION TYPE", WordSet::kTransactionType), words_of("TYPE", WordSet::kTransactionType),
      words_of("TYPE DE TRANSACTION", WordSet::kTransactionType),
      label("SIGNATURE", V::kPerson), label("CARDHOLDER SIGNATURE", V::kPerson),
      label("CUSTOMER SIGNATURE", V::kPerson), label("SIGNATURE DU CLIENT", V::kPerson),
      label("SIGNATURE DU TITULAIRE", V::kPerson), label("DRIVER SIGNATURE", V::kPerson),

      // A till's, a table's and a route's numbers, and who served.
      count("STORE", C::kStore), count("MAGASIN", C::kStore), count("SUCCURSALE", C::kStore),
      count("TILL", C::kTill), count("LANE", C::kTill), count("REGISTER", C::kTill), count("REG", C::kTill),
      count("STATION", C::kTill), count("POS", C::kTill), count("CAISSE", C::kTill), count("TABLE", C::kTable),
      count("ROUTE", C::kRoute), count("TRUCK", C::kRoute), count("PUMP"), count("GUESTS"), count("GUEST"), count("COVERS"),
      count("PERSONNES"), count("ITEMS"), count("ITEMS SOLD"), count("NUMBER OF ITEMS"), count("ARTICLES"),
      count("NB D ARTICLES"), count("NOMBRE D ARTICLES"), count("BAGS"), count("BAGS USED"), count("SACS"),
      count("POINTS"), count("POINTS EARNED"), person("CASHIER", C::kCashier),
      person("CLERK", C::kCashier), person("OPERATOR", C::kCashier), person("SALESPERSON", C::kCashier),
      person("CAISSIER", C::kCashier), person("CAISSIERE", C::kCashier), person("VENDEUR", C::kCashier),
      person("SERVER", C::kServer), person("SERVED BY", C::kServer), person("SERVEUR", C::kServer),
      person("SERVEUSE", C::kServer), person("DRIVER", C::kDriver), person("CHAUFFEUR", C::kDriver),
      person("TECHNICIAN", C::kOther),
      label("RECEIVED BY", V::kPerson), label("RECU PAR", V::kPerson), label("SIGNED BY", V::kPerson),
      label("DELIVERED BY", V::kPerson), label("LIVRE PAR", V::kPerson), label("ACCEPTED BY", V::kPerson),
      label("RECEIVED IN GOOD CONDITION BY", V::kPerson), label("RECEIVED IN GOOD ORDER BY", V::kPerson),
      label("GOODS RECEIVED BY", V::kPerson), label("RECU EN BON ETAT PAR", V::kPerson),

      // Its contact lines.
      label("TEL", V::kContact), label("TELEPHONE", V::kContact), label("PHONE", V::kContact),
      label("PH", V::kContact), label("FAX", V::kContact), label("CELL", V::kContact), label("MOBILE", V::kContact),
      label("TOLL FREE", V::kContact), label("EMAIL", V::kContact), label("E MAIL", V::kContact),
      label("COURRIEL", V::kContact), label("WEB", V::kContact), label("WEBSITE", V::kContact),
      label("SITE WEB", V::kContact), label("CALL", V::kContact), label("CALL US", V::kContact),
      label("CALL US AT", V::kContact), label("QUESTIONS", V::kContact), label("CONTACT", V::kContact),
      label("CONTACT US", V::kContact), label("RESERVATIONS", V::kContact), label("EMERGENCY", V::kContact),
      label("EMERGENCY LINE", V::kContact), label("24 HOUR", V::kContact), label("24 HOURS", V::kContact),
      label("ORDER ONLINE AT", V::kContact), label("VISIT US AT", V::kContact), label("VISIT US", V::kContact),
      label("ONLINE", V::kContact), label("OR", V::kContact), label("COMPOSEZ LE", V::kContact),
      label("DES QUESTIONS", V::kContact), label("APPELEZ", V::kContact), label("APPELEZ NOUS", V::kContact),
      label("NOUS JOINDRE", V::kContact), label("PAY ONLINE AT", V::kContact), label("PAY ONLINE", V::kContact),
      label("PAY ONLINE AT OUR WEBSITE", V::kContact), label("PAY AT", V::kContact), label("PAY BY PHONE", V::kContact),
      label("PAYEZ EN LIGNE", V::kContact), label("PAYEZ EN LIGNE AU", V::kContact), label("PAIEMENT EN LIGNE", V::kContact),
  };
  return labels;
}

}  // namespace

// Gives the one table that the other functions of this file read. It is built on the first call
// and lives until the program ends, so a reference to it, or a pointer to an entry, may be kept.
// It is constant and never grows, which is what keeps those pointers valid. A caller that copies
// the vector gets entries at other addresses.
const std::vector<ClosingLabel>& closing_labels() {
  // The static matters for more than speed. A vector built anew on each call would leave the
  // pointers stored by closing_entries dangling. The language also makes sure that the first call
  // builds it once, even when several threads arrive together.
  static const std::vector<ClosingLabel> labels = all_labels();
  return labels;
}

// Tells whether one word belongs to the set that a words_of label names. The key is a single word
// in capitals: a value such as SANS CONTACT has to be asked about as SANS and then CONTACT, since
// no entry holds a space. Case is not evened out here, so "chip" gives false where "CHIP" gives
// true.
bool in_word_set(WordSet set, const std::string& key) {
  // How a card was read, and how its holder was checked. Phrases are broken into their words, so
  // PIN VERIFIED is covered by PIN and VERIFIED. Order and completeness are not tested: VERIFIED
  // alone is accepted too.
  static const std::set<std::string, std::less<>> entry = {
      "CHIP", "TAP", "TAPPED", "CONTACTLESS", "SWIPED", "SWIPE", "INSERTED", "INSERT", "MANUAL", "KEYED",
      "PIN", "VERIFIED", "SIGNATURE", "SANS", "CONTACT", "PUCE", "INSEREE", "GLISSEE", "NIP", "VERIFIE",
      "FLASH", "ICC", "EMV", "MAGSTRIPE", "MANUELLE", "SAISIE"};
  // Kinds of bank account. CREDIT stands here and among the card words below, so what it means
  // depends on the set asked about: after ACCOUNT TYPE it is an account, after a card label a part
  // of a card's name.
  static const std::set<std::string, std::less<>> account = {"CHEQUING", "CHECKING", "SAVINGS", "CHEQUE",
                                                             "EPARGNE", "DEFAULT", "COURANT", "CREDIT"};
  // Kinds of transaction, each in English and French. None of them means a refund or a void, so a
  // slip whose type is one of those is not matched by this set.
  static const std::set<std::string, std::less<>> transaction = {"PURCHASE", "SALE", "ACHAT", "VENTE",
                                                                 "PAYMENT", "PAIEMENT"};
  // The words that card names are made of, one by one: AMERICAN EXPRESS needs two entries and so
  // does APPLE PAY. This set only says that a word can belong to a card's name. Which network the
  // name means is for card_network to tell.
  static const std::set<std::string, std::less<>> cards = {
      "VISA", "MASTERCARD", "MASTER", "MC", "AMEX", "AMERICAN", "EXPRESS", "DISCOVER", "INTERAC", "DEBIT",
      "CREDIT", "FLASH", "UNIONPAY", "JCB", "APPLE", "GOOGLE", "PAY", "CARD", "CARTE"};
  // The words around a fee's rate or its minimum. Figures are not among them: of "2 PER MONTH",
  // PER and MONTH are found and 2 is not, so the number must be dealt with separately. Short
  // joining words such as OF, A and DE are included, so finding one of them is weak evidence that
  // a text states a rate.
  static const std::set<std::string, std::less<>> rate = {
      "PER", "MONTH", "MONTHS", "MONTHLY", "ANNUM", "YEAR", "YEARLY", "ANNUAL", "MINIMUM", "MIN", "OF", "A", "AN",
      "PAR", "MOIS", "ANNEE", "DAY", "DAYS", "JOURS", "JOUR", "EACH", "CHAQUE", "PLUS", "DE", "MENSUEL", "ANNUEL",
      "PAST", "DUE", "OVERDUE", "EN", "RETARD"};
  // Each set has its own case and there is no default, so a compiler can warn when a new WordSet
  // value is added without a list here.
  switch (set) {
    case WordSet::kRate:
      return rate.contains(key);
    case WordSet::kEntry:
      return entry.contains(key);
    case WordSet::kAccountType:
      return account.contains(key);
    case WordSet::kTransactionType:
      return transaction.contains(key);
    // What follows a card label may mix the card's name with how it was read, as in VISA
    // CONTACTLESS, so both sets count here. The reverse does not hold: VISA is not accepted where
    // kEntry is asked for.
    case WordSet::kCardKind:
      return cards.contains(key) || entry.contains(key);
    // An entry that names no set accepts no word, so a label made without words_of can't match
    // anything by mistake.
    case WordSet::kNone:
      return false;
  }
  // Reached only by a value outside the cases above. It gives the function a result on every path,
  // and that result is a refusal.
  return false;
}

// Reduces a card's name to one spelling of its network, so that slips which print it differently
// can be compared: MC, MASTER CARD and DEBIT MASTERCARD all give MASTERCARD. The key is in
// capitals and may hold other words around the name. The result is empty when no network is named,
// as for CREDIT CARD or an empty key.
std::string card_network(const std::string& key) {
  // Each pair holds the words to look for and the network to return. The first row that matches
  // wins, wherever its words stand in the key: INTERAC VISA gives VISA, because the VISA row comes
  // before the INTERAC one. A new row's place therefore decides which network a key naming two
  // will get.
  static const std::vector<std::pair<std::string_view, std::string_view>> networks = {
      {"VISA", "VISA"},           {"MASTERCARD", "MASTERCARD"}, {"MASTER CARD", "MASTERCARD"},
      {"MC", "MASTERCARD"},       {"AMEX", "AMEX"},             {"AMERICAN EXPRESS", "AMEX"},
      {"DISCOVER", "DISCOVER"},   {"UNIONPAY", "UNIONPAY"},     {"JCB", "JCB"},
      {"INTERAC", "INTERAC"},     {"DEBIT", "INTERAC"}};
  // A space on both sides lets the search below find whole words, even at the start or the end of
  // the key. VISA becomes " VISA ", which holds " VISA ", while " DISCOVERY " does not hold "
  // DISCOVER ".
  const std::string padded = " " + key + " ";
  // "VISA DEBIT" and "DEBIT MASTERCARD" are their networks' debit cards.
  for (const auto& [words, network] : networks) {
    // DEBIT is passed over in the loop and tried only after it, so a named network wins wherever
    // the DEBIT row stands in the table. VISA DEBIT gives VISA and not INTERAC.
    if (words == "DEBIT") continue;
    // The words are searched for with their spaces, so a two-word name needs both words side by
    // side: AMERICAN EXPRESS is found, AMERICAN alone is not.
    if (padded.find(" " + std::string(words) + " ") != std::string::npos) return std::string(network);
  }
  // DEBIT with no network beside it is taken as INTERAC, so DEBIT and DEBIT CARD both give
  // INTERAC. A key with neither a network nor DEBIT gives the empty string, which callers have to
  // tell from a network's name.
  return padded.find(" DEBIT ") != std::string::npos ? "INTERAC" : "";
}

// Tells whether one word, in capitals, is on a short fixed list of card, tax, calendar and billing
// words. It looks at nothing around the word, so MAY is accepted as a month even where the
// sentence uses it as a verb, and MARCH likewise. Names of two words are entered as two, so
// AMERICAN is accepted without EXPRESS.
bool always_safe_word(const std::string& key) {
  static const std::set<std::string, std::less<>> words = {
      // Cards and payment networks.
      "VISA", "MASTERCARD", "AMEX", "AMERICAN", "EXPRESS", "DISCOVER", "INTERAC", "TRANSFER", "PAYPAL", "APPLE",
      "GOOGLE", "PAY", "E", "EFT",
      // Taxes.
      "GST", "HST", "PST", "QST", "TPS", "TVQ", "TVH", "RST",
      // Months and days, English and French.
      "JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER",
      "NOVEMBER", "DECEMBER", "JAN", "FEB", "MAR", "APR", "JUN", "JUL", "AUG", "SEP", "SEPT", "OCT", "NOV", "DEC",
      "JANVIER", "FEVRIER", "MARS", "AVRIL", "MAI", "JUIN", "JUILLET", "AOUT", "SEPTEMBRE", "OCTOBRE",
      "NOVEMBRE", "DECEMBRE", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY",
      "LUNDI", "MARDI", "MERCREDI", "JEUDI", "VENDREDI", "SAMEDI", "DIMANCHE",
      // The first person, which English capitalises.
      "I",
      // The country and its money, and who at a business answers a bill.
      "CANADA", "CANADIAN", "CANADIEN", "CANADIENS", "CANADIENNE", "CAD", "CDN", "ACCOUNTS", "RECEIVABLE", "PAYABLE", "BILLING",
      "CUSTOMER", "SERVICE", "DEPARTMENT", "TEAM", "OFFICE"};
  // The key is compared as it comes. Unlike closing_word, nothing here lowers or raises its case,
  // so "Visa" gives false and the caller has to pass VISA. An empty key is not on the list.
  return words.contains(key);
}

// Tells whether a word is a unit of time, distance, volume or weight, in English or French. It
// sees only the word and not the number before it: AN is the French year but also the English
// article, and H and L are single letters. The answer therefore means something only where a
// number has already been found beside the word.
bool unit_word(const std::string& key) {
  // Singular, plural and shortened forms are separate entries, because nothing strips an ending
  // before the lookup: HR and HRS are both needed. A form left out, such as KGS, gives false.
  static const std::set<std::string, std::less<>> words = {
      "DAY", "DAYS", "JOUR", "JOURS", "MONTH", "MONTHS", "MOIS", "YEAR", "YEARS", "AN", "ANS", "ANNEE", "ANNEES",
      "HOUR", "HOURS", "HR", "HRS", "H", "HEURE", "HEURES", "MINUTE", "MINUTES", "MIN", "WEEK", "WEEKS", "SEMAINE",
      "SEMAINES", "KM", "KILOMETRES", "KILOMETERS", "MILES", "L", "LITRES", "LITERS", "KG", "LB", "LBS"};
  return words.contains(key);
}

// Finds all the entries that have exactly these words, in the order of the table. There can be
// several, and the caller chooses by what follows the words: APPROVED gives a status and a code
// label, PAYMENT a heading and a money label. The words must already be a name key, since neither
// case nor accents are evened out here. The result belongs to this function and lasts until the
// program ends, so it may be kept but never freed.
const std::vector<const ClosingLabel*>& closing_entries(std::string_view words) {
  // The index is filled once, by a lambda called on the spot, so that it can be constant
  // afterwards. The std::less<> comparator lets find take a string_view directly, without making a
  // string for each lookup.
  static const std::map<std::string, std::vector<const ClosingLabel*>, std::less<>> by_words = [] {
    std::map<std::string, std::vector<const ClosingLabel*>, std::less<>> map;
    // The loop variable has to stay a reference. Its address is then that of the entry inside the
    // lasting table; with a copy, every pointer stored here would dangle as soon as its turn
    // ended. Appending to the list under each key keeps entries with the same words instead of
    // letting the last replace the others.
    for (const ClosingLabel& entry : closing_labels()) map[std::string(entry.words)].push_back(&entry);
    return map;
  }();
  // The function returns a reference, so the answer for unknown words must be an object that
  // outlives the call. This shared empty list is that object, and callers can loop over it without
  // testing for a missing result.
  static const std::vector<const ClosingLabel*> none;
  // Looking up with find leaves the map as it is. The [] operator would add an empty list for each
  // unknown text, and can't be used on a constant map anyway.
  const auto found = by_words.find(words);
  return found == by_words.end() ? none : found->second;
}

namespace {

// Whether a whole text, its case and punctuation aside, is an entry that the test holds.
template <typename Test>
bool any_entry(std::string_view text, Test test) {
  // The key is a temporary that is gone after this statement, but the list found through it is
  // not: closing_entries returns a reference to its own lasting data and keeps nothing of the
  // argument.
  const std::vector<const ClosingLabel*>& entries = closing_entries(name_key(text));
  // One fitting entry is enough, so words with two meanings pass when either has the flag asked
  // about. For an unknown text the list is empty and the result is false.
  return std::any_of(entries.begin(), entries.end(), test);
}

}  // namespace

// True only when the text as a whole is a processor's name: MONERIS passes, and so does MONERIS
// SOLUTIONS as an entry of its own, but MONERIS with any other word after it does not. Some of the
// names are ordinary words, SQUARE and CHASE for instance, which is one reason for comparing the
// whole text.
bool processor_line(std::string_view text) {
  return any_entry(text, [](const ClosingLabel* entry) { return entry->processor; });
}

// Tells whether a line reports a refused card, with or without a short response number before the
// words. The number is taken off first and the remainder must be a declined entry as a whole: "05
// DECLINED" and "DECLINED" pass, while "05 APPROVED" and "DECLINED CARD" fail.
bool declined_line(std::string_view text) {
  // One to three digits at the very start, with no letter or digit right after them. "051 - NOT
  // APPROVED" loses "051 - ". "1234 DECLINED" is left alone, because three digits are followed
  // there by a fourth, and so it is not taken for a declined line.
  static const Regex leading_code(R"(^\W*\d{1,3}\W+)");
  // The number has to go before the text becomes a key. Left in place it would be part of the key,
  // which would then equal no entry. A line that starts with no such number goes through
  // unchanged.
  return any_entry(leading_code.replace(std::string(text), " "),
                   [](const ClosingLabel* entry) { return entry->declined; });
}

// Tells whether a text is wording of a slip or a document, so that it is not to be taken for a
// business's name. It accepts the standing lines and, besides them, the labels of cards, codes and
// word values: REMINDER, VISA, AUTH and ENTRY METHOD all give true. False is no proof that the
// text is a name. TOTAL and STORE give false as well, because money and count labels are not
// considered here.
bool names_no_business(std::string_view text) {
  static const std::set<std::string, std::less<>> slip_words = [] {
    std::set<std::string, std::less<>> keys;
    for (const ClosingLabel& entry : closing_labels()) {
      // The choice is made by value kind and not by code kind. STORE has a code kind too, but its
      // value is a count, so it stays out. Fee labels such as NSF come in, because words_of gives
      // them the kWords value.
      if (entry.value == ValueKind::kCard || entry.value == ValueKind::kCode || entry.value == ValueKind::kWords) {
        keys.emplace(entry.words);
      }
    }
    return keys;
  }();
  // The two tests treat joined texts differently. standing_line splits a text at its separators
  // and checks the parts, while the slip words are compared with the key of the whole text. A new
  // slip label therefore covers itself alone, and not itself joined to another by a slash.
  return standing_line(text) || slip_words.contains(name_key(text));
}

// Gives the pattern that finds a mark of United States money in a text, in capitals or not: USD as
// a word, US with a dollar sign, or U.S. with its stops. It is compiled on the first call and
// shared by reference afterwards.
const Regex& us_dollars() {
  // The word boundaries keep the letters from being found inside other words: "US$ 20" and "US
  // $20" match, "BUS $5" does not. USD needs a boundary on both sides, so "USD 20" matches and
  // "USD20" does not. Nothing is asked for after the dollar sign or the last stop, because a
  // boundary there would fail before a space.
  static const Regex pattern(R"((?i)\bUSD\b|\bUS\s?\$|\bU\.S\.)");
  return pattern;
}

// Tells whether a text is made up wholly of standing headings, either one alone or several joined
// by a separator. "CUSTOMER COPY / COPIE DU CLIENT" is split in two, and both halves are entries,
// so it passes. "REMINDER - TOTAL" fails, because TOTAL is a money label and needs its figure. All
// the halves must hold, so that a heading can't hide other content printed on the same line.
bool standing_line(std::string_view text) {
  // Just the words are kept, since nothing else of the entry is needed for this test. Building the
  // set once spares a walk through the whole table on each call.
  static const std::set<std::string, std::less<>> standing = [] {
    std::set<std::string, std::less<>> keys;
    for (const ClosingLabel& entry : closing_labels()) {
      // The flag is set by four builders, so responses, refusals and processor names count as
      // standing along with the headings. Words that have both a standing entry and a label, such
      // as PAID, are in the set and pass when they stand alone.
      if (entry.standing) keys.emplace(entry.words);
    }
    return keys;
  }();
  // Halves of a bilingual heading or of one joined by a dash ("REMINDER - PAST DUE").
  static const Regex parts(R"(\s+[-/–|]\s+|\s*/\s*)");
  // The match positions are used below to cut pieces out of this very string, so it is kept
  // unchanged until the last piece is taken.
  std::string joined(text);
  // Remembers whether any piece had words at all. Without it, a text of nothing but separators
  // would pass, because every piece would be skipped and none would fail.
  bool any = false;
  std::size_t from = 0;
  std::vector<std::string> pieces;
  // Each piece runs from the end of the last separator to the start of the next. The separators
  // take their surrounding spaces with them: "REMINDER - PAST DUE" gives "REMINDER" and "PAST
  // DUE". A dash is a separator only with space on both sides, so "E-TRANSFER" stays whole, while
  // a slash needs none.
  for (const Match& match : parts.find_all(joined)) {
    pieces.push_back(joined.substr(from, match.start() - from));
    from = match.end();
  }
  // What follows the last separator has no match to end it, so it is added here. In a text without
  // separators this is the whole text, which makes the single heading the plain case of the same
  // loop. After a separator at the very end, the piece is empty.
  pieces.push_back(joined.substr(from));
  for (const std::string& piece : pieces) {
    const std::string key = name_key(piece);
    // A separator at the start or end leaves an empty piece, and a piece of mere punctuation has
    // an empty key. Neither says anything about the line, so "/ THANKS" is judged by THANKS alone.
    if (key.empty()) continue;
    // One piece that is no standing entry settles it, however many good ones came before. The key
    // is compared whole, so "REMINDER 2" is not accepted through REMINDER.
    if (!standing.contains(key)) return false;
    any = true;
  }
  // Getting here means that no piece failed. The result is then true if at least one was a
  // heading, and false for an empty text or a bare row of dashes.
  return any;
}

}  // namespace cw::documents
