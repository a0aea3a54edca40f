// The editor window and its bindings.
#include "OSK_QX3AudioProcessorEditor.h"
#include "UserManual.h"

#include "ArtworkData.h"
#include "core/FactoryPresets.h"
#include "core/PresetLibrary.h"
#include "PanelBounds.h"
#include "ProductIdentity.h"

#include <cmath>
#include <utility>

namespace osk
{
namespace
{
juce::String accessibleTitle (const panel::Control& control)
{
    return panel::accessibleName (control);
}
} // namespace

OSK_QX3AudioProcessorEditor::OSK_QX3AudioProcessorEditor (OSK_QX3AudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), processor (owner)
{
    // One typeface for every text the panel draws, so it looks the same on every machine.
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
    addAndMakeVisible (panel);

    copyAToB = artworkImage (panel::control (panel::ControlId::abCopyButton).image);
    copyBToA = artworkImage (panel::BitmapId::copyBToA);

    for (const auto& row : panel::controls)
    {
        auto& slot = controls[static_cast<std::size_t> (row.id)];
        slot = makeControl (row);
        panel.addAndMakeVisible (*slot);
    }

    // The knob readout above the controls, the overlays (hidden) above it and in this order above
    // one another.
    panel.addChildComponent (readout);
    aboutContainer_ = std::make_unique<TarvikSplashScreen> ("aboutContainer_");
    panel.addChildComponent (*aboutContainer_);
    savePresetBrowser_ = std::make_unique<TarvikOskQX3PresetBrowser> ("savePresetBrowser_", presetFolder(), PresetLibrary::wildcard,
                                                                      processor, presetMenu());
    panel.addChildComponent (*savePresetBrowser_);
    overwritePresetComponent_ = std::make_unique<TarvikOskQX3OverwriteComponent> ("overwritePresetComponent_", processor, presetMenu());
    panel.addChildComponent (*overwritePresetComponent_);
    alert_ = std::make_unique<TarvikAlertComponent> ("alert_");
    panel.addChildComponent (*alert_);

    abButton().setToggleState (false, juce::dontSendNotification); // the first tick shows the real slot
    showCopyDirection (false);
    setUpOverlays();

    panel.addMouseListener (this, true);
    addChildComponent (responseView);
    responseView.addMouseListener (this, false);
    zoom = settings.loadZoom();
    showResponse = settings.loadShowResponse();
    responseView.setVisible (showResponse);
    setSize (zoomedSize().getWidth(), zoomedSize().getHeight());

    // The first tick brings every control and the preset label up to date.
    processor.presetChanged.store (true);
    processor.parametersChanged.store (true);
    processor.slotChanged.store (true);
    presetLabelRefreshPending = true;
    presetLabelRefreshCount = 0;
    startTimer (timerIntervalMs);
}

OSK_QX3AudioProcessorEditor::~OSK_QX3AudioProcessorEditor()
{
    stopTimer();
    panel.removeMouseListener (this);
    responseView.removeMouseListener (this);

    // The widgets outlive this destructor's body: none may call back into a half-destroyed editor
    // (a knob held by the mouse ends its drag when it goes). A gesture still open ends here, once.
    for (const auto& bound : knobs)
    {
        bound.knob->finishGestures();
        bound.knob->removeListener (this);
    }

    for (auto* child : panel.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->removeListener (this);

    for (int parameter = 0; parameter < numParameters; ++parameter)
        if (std::exchange (editDepth[static_cast<std::size_t> (parameter)], 0) > 0)
            processor.endParameterGesture (parameter);

    setLookAndFeel (nullptr);
}

std::unique_ptr<juce::Component> OSK_QX3AudioProcessorEditor::makeControl (const panel::Control& row)
{
    switch (row.widget)
    {
        case panel::Widget::knob:
        {
            auto knob = std::make_unique<TarvikKnob> (accessibleTitle (row));
            setUpKnob (*knob, row);
            knobs.push_back ({ knob.get(), row.parameter });
            return knob;
        }
        case panel::Widget::selector:
        {
            auto selector = std::make_unique<TarvikOskKnob> (accessibleTitle (row));
            setUpSelector (*selector, row);
            knobs.push_back ({ selector.get(), row.parameter });
            return selector;
        }
        case panel::Widget::toggle:
        {
            auto toggle = std::make_unique<Tarvik2StateButton> (accessibleTitle (row));
            setUpButton (*toggle, row);

            if (row.parameter != panel::noParameter)
                switches.push_back ({ toggle.get(), row.parameter });

            return toggle;
        }
        case panel::Widget::kick:
        case panel::Widget::hotSpot:
        {
            auto kick = std::make_unique<Tarvik2StateKickButton> (accessibleTitle (row));
            setUpButton (*kick, row);
            return kick;
        }
        case panel::Widget::presetMenu:
        {
            auto menu = std::make_unique<TarvikOskQX3PresetMenu> (accessibleTitle (row));
            setUpPresetMenu (*menu, row);
            return menu;
        }
    }

    jassertfalse;
    return std::make_unique<juce::Component>();
}

void OSK_QX3AudioProcessorEditor::setUpButton (TwoFrameButton& button, const panel::Control& control)
{
    if (control.image != nullptr)
    {
        const auto image = artworkImage (control.image);
        button.setImage (image);
    }

    button.setBounds (boundsOf (control.bounds));
    button.setTitle (accessibleTitle (control));

    if (control.parameter != panel::noParameter)
        button.setToggleState (isSwitchOn (processor.getParameter (control.parameter)), juce::dontSendNotification);

    button.addListener (this);
}

void OSK_QX3AudioProcessorEditor::setUpKnob (TarvikKnob& knob, const panel::Control& control)
{
    const auto image = artworkImage (control.image);
    knob.setImage (image);
    knob.setBounds (boundsOf (control.bounds));
    knob.setParameter (control.parameter);
    knob.setValue (static_cast<double> (displayedValue (control.parameter)), juce::dontSendNotification);
    knob.setDoubleClickReturnValue (true, static_cast<double> (control.doubleClickValue));
    knob.addListener (this);
}

void OSK_QX3AudioProcessorEditor::setUpSelector (TarvikOskKnob& selector, const panel::Control& control)
{
    const auto image = artworkImage (control.image);
    const auto& draw = control.drawArea;
    selector.setRange (0.0, 1.0, 1.0 / (control.frames - 1));
    selector.setBounds (boundsOf (control.bounds));
    selector.setImage (image, control.frames, draw.x, draw.y, draw.width, draw.height);

    for (int step = 0; step < control.frames; ++step)
    {
        const auto& area = control.stepAreas[static_cast<std::size_t> (step)];
        selector.setStepArea (area.x, area.y, area.width, area.height, step);
    }

    selector.setParameter (control.parameter);
    selector.setValue (static_cast<double> (displayedValue (control.parameter)), juce::dontSendNotification);
    selector.setDoubleClickReturnValue (true, static_cast<double> (control.doubleClickValue));
    selector.addListener (this);
}

void OSK_QX3AudioProcessorEditor::setUpPresetMenu (TarvikOskQX3PresetMenu& menu, const panel::Control& control)
{
    menu.setRootFolder (presetFolder());
    menu.setWildcard (PresetLibrary::wildcard);
    // The name comes from the processor, which outlives the editor, so a reopened window shows the
    // preset that is in use.
    menu.setCurrentName (processor.getCurrentPresetName());
    menu.setBounds (boundsOf (control.bounds));
    menu.setColour (juce::Label::textColourId, juce::Colours::black);
    menu.setTitle (accessibleTitle (control));
    // Added last, so the name set above cannot arrive in labelTextChanged and load the preset
    // again.
    menu.addListener (this);
}

void OSK_QX3AudioProcessorEditor::setUpOverlays()
{
    // Only the position is set here; the about panel keeps its own size, unlike the overlays
    // below.
    aboutContainer_->setTopLeftPosition (panel::aboutBounds.x, panel::aboutBounds.y);
    savePresetBrowser_->setParentModal (false);
    savePresetBrowser_->setBounds (boundsOf (panel::browserBounds));
    overwritePresetComponent_->setParentModal (false);
    overwritePresetComponent_->setBounds (boundsOf (panel::dialogBounds));
    alert_->setParentModal (false);
    alert_->setBounds (boundsOf (panel::dialogBounds));

    // A preset that could not be written is told in the editor's own dialog, above the others.
    const auto report = [this] (const juce::String& message) { showMessage (message, TarvikAlertComponent::sadIcon); };
    // The report captures this editor, which is sound because the editor owns both dialogs and
    // they go with it.
    savePresetBrowser_->setFailureReport (report);
    overwritePresetComponent_->setFailureReport (report);
}

juce::File OSK_QX3AudioProcessorEditor::presetFolder()
{
    return PresetLibrary::defaultFolder();
}

juce::File OSK_QX3AudioProcessorEditor::userManual()
{
    return userManual::documentsCopy();
}

juce::String OSK_QX3AudioProcessorEditor::versionText()
{
    // The pointer size is that of the build, not of the machine: a 32-bit plug-in on a 64-bit
    // system says 32bit.
    return juce::String (identity::version) + (sizeof (void*) == 8 ? " (64bit)" : " (32bit)");
}

// A selector shows the step the sound plays, whatever value between steps a host may have sent.
float OSK_QX3AudioProcessorEditor::displayedValue (int parameter) const
{
    const float value = processor.getParameter (parameter);
    const int count = selectorPositionCount (parameter);

    // Fewer than two positions means no steps to snap to: the value is shown as it is, and the
    // division below cannot meet a zero.
    if (count < 2)
        return value;

    // Back from a step to the 0 to 1 range: with 5 positions, step 3 gives 3 / 4 = 0.75, the same
    // stop that setUpSelector's interval makes for 5 frames.
    return static_cast<float> (selectorPosition (parameter, value)) / static_cast<float> (count - 1);
}

// Only where the window's shape differs from the panel's does the editor itself show.
void OSK_QX3AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (panel::enamelArgb));
}

void OSK_QX3AudioProcessorEditor::resized()
{
    // A host that keeps the window's shape (it refused the taller size) gets the panel as it was.
    const bool viewFits = showResponse && (getHeight() + 1) * panel::width >= getWidth() * unitsHigh();
    responseView.setVisible (viewFits);

    if (! viewFits)
        return panel.setTransform (panelFit (getLocalBounds()));

    // The panel and the view as one picture; the panel's rows rounded as they are without the
    // view, so at every zoom it is the same picture, and the view takes the rows below.
    const auto fit = panelFit (getLocalBounds(), unitsHigh());
    const int left = juce::roundToInt (fit.mat02), top = juce::roundToInt (fit.mat12);
    const int wide = juce::roundToInt (fit.mat00 * panel::width);
    const int panelHigh = juce::roundToInt (fit.mat11 * panel::height);
    const int viewHigh = juce::roundToInt (fit.mat11 * static_cast<float> (unitsHigh())) - panelHigh;
    panel.setTransform (panelFit ({ left, top, wide, panelHigh }));
    responseView.setBounds (0, 0, panel::width, panel::responseHeight);
    responseView.setTransform (juce::AffineTransform::scale (static_cast<float> (wide) / panel::width, static_cast<float> (viewHigh) / panel::responseHeight)
                                   .translated (static_cast<float> (left), static_cast<float> (top + panelHigh)));
}

//==============================================================================
// Zoom

void OSK_QX3AudioProcessorEditor::setZoom (int percent)
{
    // A percentage outside the list of steps is ignored: neither the window nor the stored setting
    // changes.
    if (! UserSettings::isZoomStep (percent))
        return;

    zoom = percent;
    settings.saveZoom (percent); // a settings file that cannot be written only forgets the choice
    // The new size leads to resized, which rescales the panel.
    setSize (zoomedSize().getWidth(), zoomedSize().getHeight());
}

// Halves round up (562.5 is 563), as the snapshot command sizes its pictures.
juce::Rectangle<int> OSK_QX3AudioProcessorEditor::zoomedSize() const
{
    return { static_cast<int> (std::lround (panel::width * zoom / 100.0)), static_cast<int> (std::lround (unitsHigh() * zoom / 100.0)) };
}

// The panel's height in its units, and the response view's below it when shown.
int OSK_QX3AudioProcessorEditor::unitsHigh() const noexcept
{
    return panel::height + (showResponse ? panel::responseHeight : 0);
}

void OSK_QX3AudioProcessorEditor::setShowResponse (bool show, bool remember)
{
    showResponse = show;

    if (remember)
        settings.saveShowResponse (show); // a settings file that cannot be written only forgets the choice

    responseView.setVisible (show);
    followResponse();
    setSize (zoomedSize().getWidth(), zoomedSize().getHeight());
    resized(); // a host that keeps the size still gets the panel laid out for it
}

// The values, rate and plan the processor plays now; the view works its curves out again only when
// one of them changed.
void OSK_QX3AudioProcessorEditor::followResponse()
{
    if (! showResponse)
        return;

    std::array<float, numParameters> values {};
    for (int index = 0; index < numParameters; ++index)
        values[static_cast<std::size_t> (index)] = processor.getCurrentValue (index);

    const double rate = processor.getSampleRate() > 0.0 ? processor.getSampleRate() : 48000.0;
    responseView.follow (values, rate, processor.wantedQuality());
}

namespace
{
// Below every zoom step, which are the zoom items' IDs.
enum PanelMenuItem : int
{
    standardQualityItem = 1,
    highQualityItem,
    highWhenOfflineItem,
    showResponseItem
};
} // namespace

juce::PopupMenu OSK_QX3AudioProcessorEditor::createPanelMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Zoom");

    for (const int step : UserSettings::zoomSteps)
        menu.addItem (step, juce::String (step) + " %", true, step == zoom);

    menu.addSeparator();
    menu.addItem (showResponseItem, "Show response", true, showResponse);

    const bool high = processor.getQuality() == Quality::high;
    menu.addSectionHeader ("Quality");
    menu.addItem (standardQualityItem, "Standard", true, ! high);
    menu.addItem (highQualityItem, "High", true, high);
    menu.addItem (highWhenOfflineItem, "High when the host renders offline", true, processor.getHighWhenOffline());
    return menu;
}

void OSK_QX3AudioProcessorEditor::choosePanelMenuItem (int itemId)
{
    if (UserSettings::isZoomStep (itemId))
        return setZoom (itemId);

    if (itemId == showResponseItem)
        return setShowResponse (! showResponse, true);

    if (itemId == standardQualityItem || itemId == highQualityItem)
        processor.setQuality (itemId == highQualityItem ? Quality::high : Quality::standard);
    else if (itemId == highWhenOfflineItem)
        processor.setHighWhenOffline (! processor.getHighWhenOffline());
    else
        return;

    // Not a parameter: the host learns that the state it saves has changed.
    processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withNonParameterStateChanged (true));
}

void OSK_QX3AudioProcessorEditor::showPanelMenu()
{
    auto menu = createPanelMenu();
    menu.setLookAndFeel (&lookAndFeel);
    // Targeted at the editor, so it closes with it, under the mouse.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                        [editor = juce::Component::SafePointer<OSK_QX3AudioProcessorEditor> (this)] (int itemId)
                        {
                            if (editor != nullptr && itemId > 0)
                                editor->choosePanelMenuItem (itemId);
                        });
}

//==============================================================================
// The panel's mouse: readout and the panel's menu

void OSK_QX3AudioProcessorEditor::mouseEnter (const juce::MouseEvent& event)
{
    // While this knob is held, entering it changes nothing; mouseDrag and mouseUp look after the
    // readout then.
    if (auto* knob = dynamic_cast<TarvikKnob*> (event.eventComponent); knob != nullptr && ! knob->isMouseButtonDown())
        readout.showFor (*knob);
}

void OSK_QX3AudioProcessorEditor::mouseExit (const juce::MouseEvent& event)
{
    // A drag may leave the knob without losing its readout; mouseUp hides it afterwards.
    if (auto* knob = dynamic_cast<TarvikKnob*> (event.eventComponent); knob != nullptr && ! knob->isMouseButtonDown())
        readout.hide();
}

void OSK_QX3AudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    // Not over an open dialog, which keeps the panel's menu away while it is up.
    if (event.mods.isPopupMenu() && ! panel.isCurrentlyBlockedByAnotherModalComponent())
        showPanelMenu();
}

void OSK_QX3AudioProcessorEditor::mouseDrag (const juce::MouseEvent& event)
{
    // Brings the readout to the dragged knob if it is hidden or showing another one; once it is
    // there, further drag events do nothing here.
    if (auto* knob = dynamic_cast<TarvikKnob*> (event.eventComponent); knob != nullptr && ! readout.isShowingFor (*knob))
        readout.showFor (*knob);
}

void OSK_QX3AudioProcessorEditor::mouseUp (const juce::MouseEvent& event)
{
    // Released away from the knob, no exit is left to hide the readout. Released over it, the
    // readout stays until mouseExit.
    if (auto* knob = dynamic_cast<TarvikKnob*> (event.eventComponent); knob != nullptr && ! knob->isMouseOver())
        readout.hide();
}

//==============================================================================
// Following the processor

void OSK_QX3AudioProcessorEditor::timerCallback()
{
    // Read-and-clear in one step: a change that lands while the controls are updated sets the flag
    // again and shows at the next tick.
    if (processor.parametersChanged.exchange (false))
    {
        updateControlsFromProcessor();

        if (processor.slotChanged.exchange (false))
        {
            const bool slotB = processor.getProgram (processor.getCurrentProgram()).activeSlot.load() != 0;
            abButton().setToggleState (slotB, juce::dontSendNotification);
            showCopyDirection (slotB);
        }

        if (processor.presetChanged.exchange (false))
        {
            presetLabelRefreshPending = true;
            presetLabelRefreshCount = 0;
        }
        else
        {
            presetMenu().markModified();
        }
    }

    followResponse();
    refreshPresetLabel();
    readout.refresh();
    desktop.reap();
}

void OSK_QX3AudioProcessorEditor::updateControlsFromProcessor()
{
    // Silent for the switches and the knobs alike: a notification would send the host's own values
    // back to it as user edits.
    for (const auto& bound : switches)
        bound.button->setToggleState (isSwitchOn (processor.getParameter (bound.parameter)), juce::dontSendNotification);

    for (const auto& bound : knobs)
        bound.knob->setValue (static_cast<double> (displayedValue (bound.parameter)), juce::dontSendNotification);
}

void OSK_QX3AudioProcessorEditor::refreshPresetLabel()
{
    // The pending flag is not cleared here; the count ends the refresh. timerCallback sets it back
    // to 0 on a preset change, which starts a new series of ticks.
    if (! presetLabelRefreshPending || presetLabelRefreshCount >= presetLabelRefreshTicks)
        return;

    presetMenu().setCurrentName (processor.getCurrentPresetName());
    presetMenu().checkModified (processor);
    ++presetLabelRefreshCount;
}

void OSK_QX3AudioProcessorEditor::showCopyDirection (bool slotBActive)
{
    const auto& image = slotBActive ? copyBToA : copyAToB;
    static_cast<Tarvik2StateKickButton&> (controlOf (panel::ControlId::abCopyButton)).setImage (image);
}

//==============================================================================
// User gestures

void OSK_QX3AudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    const int parameter = parameterOf (slider);

    if (parameter < 0)
        return;

    // A change outside a drag (a screen reader's, say) is a gesture of its own.
    beginEdit (parameter);
    // Inside a drag the depth goes from 1 to 2 and back to 1, so the host sees one gesture for the
    // whole drag; outside it goes 0, 1, 0 and the change gets its own begin and end.
    processor.setParameterNotifyingHost (parameter, static_cast<float> (slider->getValue()));
    endEdit (parameter);

    // The cast holds because parameterOf found this slider in knobs, whose entries are all of this
    // type.
    if (readout.isShowingFor (*static_cast<TarvikKnob*> (slider)))
        readout.refresh();
}

void OSK_QX3AudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    // Holds the gesture open until sliderDragEnded, so the value changes in between nest inside
    // it.
    if (const int parameter = parameterOf (slider); parameter >= 0)
        beginEdit (parameter);
}

void OSK_QX3AudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    if (const int parameter = parameterOf (slider); parameter >= 0)
        endEdit (parameter);
}

int OSK_QX3AudioProcessorEditor::parameterOf (const juce::Slider* slider) const
{
    for (const auto& bound : knobs)
        if (bound.knob == slider)
            return bound.parameter;

    // Not a bound slider. Callers must test for this before using the result, as beginEdit and
    // endEdit index editDepth without a check.
    return -1;
}

void OSK_QX3AudioProcessorEditor::beginEdit (int parameter)
{
    // Only the step from 0 to 1 reaches the host; deeper calls just count. Each beginEdit needs
    // its endEdit.
    if (editDepth[static_cast<std::size_t> (parameter)]++ == 0)
        processor.beginParameterGesture (parameter);
}

void OSK_QX3AudioProcessorEditor::endEdit (int parameter)
{
    auto& depth = editDepth[static_cast<std::size_t> (parameter)];

    // An end without a begin is ignored, so the depth cannot go negative and the host gets no
    // unmatched end.
    if (depth > 0 && --depth == 0)
        processor.endParameterGesture (parameter);
}

// Buttons with an action of their own are matched by id first; what remains is looked up among the
// switches. A button found in neither does nothing.
void OSK_QX3AudioProcessorEditor::buttonClicked (juce::Button* button)
{
    const auto is = [this, button] (panel::ControlId id) { return button == &controlOf (id); };

    if (is (panel::ControlId::fileButton))
        return showOptionMenu();

    if (is (panel::ControlId::aboutShowButton))
        return showAbout();

    if (is (panel::ControlId::presetDecButton) || is (panel::ControlId::presetIncButton))
    {
        const bool stepped = is (panel::ControlId::presetDecButton) ? presetMenu().selectPrevious() : presetMenu().selectNext();

        if (stepped) // with no preset listed there is nothing to load
            loadChosenPreset();

        return;
    }

    // The toggle state names the wanted slot: on is B, off is A, as timerCallback sets it.
    if (is (panel::ControlId::abButton))
        return switchSlot (abButton().getToggleState());

    if (is (panel::ControlId::abCopyButton))
        return copySlot();

    for (const auto& bound : switches)
    {
        if (bound.button == button)
        {
            // Begin and end around the single value let the host record a click as one complete
            // gesture.
            beginEdit (bound.parameter);
            processor.setParameterNotifyingHost (bound.parameter, button->getToggleState() ? 1.0f : 0.0f);
            endEdit (bound.parameter);
            return;
        }
    }
}

void OSK_QX3AudioProcessorEditor::labelTextChanged (juce::Label* label)
{
    if (label == &presetMenu())
        loadChosenPreset();
}

// The slot's values go back to the host and the processing in index order, even when both slots match.
void OSK_QX3AudioProcessorEditor::switchSlot (bool toSlotB)
{
    const int slot = toSlotB ? 1 : 0;
    // Set at once from the slot's own stored name, without waiting for a tick.
    presetMenu().setCurrentName (processor.getSlotPresetName (slot));
    showCopyDirection (toSlotB);

    // Every value a gesture, so a host recording touched automation takes the slot's values.
    for (int parameter = 0; parameter < numParameters; ++parameter)
        beginEdit (parameter);

    // Every gesture is open by now, so each value sent falls inside one. A parameter held by a
    // drag at this moment is at depth 2 and stays open after the loop below.
    processor.switchToSlot (slot);

    for (int parameter = 0; parameter < numParameters; ++parameter)
        endEdit (parameter);
}

// The active slot over the other: nothing audible changes, so nothing is sent and no flag is set.
void OSK_QX3AudioProcessorEditor::copySlot()
{
    // The arguments are source, then destination: with B active, slot 1 is copied over slot 0.
    if (abButton().getToggleState())
        processor.copySlot (1, 0);
    else
        processor.copySlot (0, 1);
}

void OSK_QX3AudioProcessorEditor::loadChosenPreset()
{
    // The name goes to the processor first, because the load below and the newer-version message
    // both read it from there.
    processor.setCurrentPresetName (presetMenu().getCurrentName());
    const int result = presetMenu().loadPreset (processor, processor.getCurrentPresetName());

    // A preset from a newer version adds a message and nothing more; the flags and the host update
    // below follow whatever the result was.
    if (result == patch::newerPresetLoaded)
        showNewerVersionMessage();

    // Both flags are needed: presetChanged alone would wait unseen, and parametersChanged alone
    // would mark the fresh preset as modified.
    processor.presetChanged.store (true);
    processor.parametersChanged.store (true);
    processor.updateHostDisplay();
}

void OSK_QX3AudioProcessorEditor::showNewerVersionMessage()
{
    alert_->setMessage ("\"" + processor.getCurrentPresetName() + "\"\nwas made using a newer version of " + identity::productName
                        + ".\nTo use this preset correctly, please install the newest version from: " + identity::downloadPage);
    alert_->show (1, TarvikAlertComponent::warningIcon);
}

bool OSK_QX3AudioProcessorEditor::savePreset (const juce::String& presetPath)
{
    // The failure is shown to the user here, so a caller that gets false has nothing left to
    // report.
    const auto result = presetMenu().savePreset (processor, presetPath);

    if (result.wasOk())
        return true;

    showMessage (result.getErrorMessage(), TarvikAlertComponent::sadIcon);
    return false;
}

void OSK_QX3AudioProcessorEditor::showMessage (const juce::String& text, int iconKind)
{
    alert_->setMessage (text);
    alert_->show (1, iconKind);
}

//==============================================================================
// The option menu and the about panel

juce::PopupMenu OSK_QX3AudioProcessorEditor::createOptionMenu() const
{
    juce::PopupMenu menu;
    // The ids are the ones optionAction switches on. None may be 0, which JUCE returns for a
    // dismissed menu.
    menu.addItem (savePresetItem, "Save Preset");
    menu.addItem (savePresetAsItem, "Save Preset As...");
    menu.addSeparator();
    menu.addItem (userManualItem, "User Manual");
    menu.addSeparator();
    menu.addItem (websiteItem, juce::String (identity::manufacturer) + " Website");
    return menu;
}

void OSK_QX3AudioProcessorEditor::showOptionMenu()
{
    // Asynchronous, so that no nested loop runs inside the host's call; the editor may be gone by
    // the time a choice is made.
    // A menu is a window of its own: it draws in the panel's typeface only when told to.
    auto menu = createOptionMenu();
    menu.setLookAndFeel (&lookAndFeel);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&controlOf (panel::ControlId::fileButton)),
                        [editor = juce::Component::SafePointer<OSK_QX3AudioProcessorEditor> (this)] (int item)
                        {
                            // A dismissal is passed on too; optionAction's default case takes the
                            // 0.
                            if (editor != nullptr)
                                editor->optionAction (item);
                        });
}

void OSK_QX3AudioProcessorEditor::optionAction (int item)
{
    switch (item)
    {
        case savePresetItem: savePresetOverCurrent(); break;
        case savePresetAsItem: showSaveBrowser(); break;
        case userManualItem: openUserManual(); break;
        case websiteItem: desktop.open (identity::manufacturerWebsite); break;
        default: break; // dismissed
    }
}

// Over the current preset's file after a confirmation; a preset never saved, and a factory preset
// (which cannot be changed), go to the browser.
void OSK_QX3AudioProcessorEditor::savePresetOverCurrent()
{
    // The copy is offered the factory preset's name.
    if (const auto current = processor.getCurrentPresetName(); FactoryPresets::isFactoryPath (current))
    {
        showSaveBrowser();
        if (savePresetBrowser_->isVisible())
            savePresetBrowser_->getBrowser().setFileName (current.fromLastOccurrenceOf ("\\", false, false).upToLastOccurrenceOf (".", false, false));
        return;
    }

    const auto file = PresetLibrary (presetMenu().getRootFolder()).fileFor (processor.getCurrentPresetName());

    if (! file || ! file->existsAsFile())
        return showSaveBrowser();

    overwritePresetComponent_->setTargetPath (file->getFullPathName());
    overwritePresetComponent_->setMessage ("Are you sure you want to overwrite \"" + file->getFileName() + "\"?");
    overwritePresetComponent_->show (2, TarvikAlertComponent::warningIcon);
}

void OSK_QX3AudioProcessorEditor::showSaveBrowser()
{
    // makePresetFolder has already told the user when it fails, so the browser just stays closed.
    if (makePresetFolder())
        savePresetBrowser_->show();
}

// The browser is kept to the preset folder, so the folder must be there before it opens.
bool OSK_QX3AudioProcessorEditor::makePresetFolder()
{
    const PresetLibrary library (presetMenu().getRootFolder());

    if (library.createRootFolder())
        return true;

    showMessage ("The preset folder\n\"" + library.getRootFolder().getFullPathName()
                     + "\"\ncould not be created, so no preset can be saved.",
                 TarvikAlertComponent::sadIcon);
    return false;
}

void OSK_QX3AudioProcessorEditor::openUserManual()
{
    // The candidate places depend on the plug-in format. They are tried in order, and the first
    // one that exists is opened.
    const auto places = userManual::places (processor.wrapperType, userManual::binaryFolder (processor.wrapperType));

    for (const auto& manual : places)
    {
        if (manual.existsAsFile())
        {
            desktop.open (manual.getFullPathName());
            return;
        }
    }

    // Reached only when none of the places held the manual; the message is built from the same
    // list that was tried.
    showMessage (userManual::missingMessage (places), TarvikAlertComponent::sadIcon);
}

void OSK_QX3AudioProcessorEditor::showAbout()
{
    aboutContainer_->setVersionText (versionText());
    aboutContainer_->show();
}

juce::Component* OSK_QX3AudioProcessorEditor::findControl (panel::ControlId id) const
{
    return controls[static_cast<std::size_t> (id)].get();
}
} // namespace osk
